// The current directory is a fresh temporary one while an object of InTempDir lives.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace korv::bench {

class InTempDir {
  public:
    InTempDir() : m_old(std::filesystem::current_path()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "korv_bench_XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
        m_dir = tmpl;
        std::filesystem::current_path(m_dir);
    }
    ~InTempDir() {
        std::filesystem::current_path(m_old);
        std::filesystem::remove_all(m_dir);
    }
    InTempDir(const InTempDir&) = delete;
    InTempDir& operator=(const InTempDir&) = delete;

  private:
    std::filesystem::path m_old, m_dir;
};

}  // namespace korv::bench
