// Fresh store modules in a temporary current directory, and small file helpers, for the
// tests of the data stores (the loaders and savers work in the current directory).
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "store/comlib.h"
#include "store/symbol.h"
#include "store/unitlib.h"
#include "store/wemtoken.h"

namespace korv::test {

inline void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

inline std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline bool file_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Names in the current directory (to see that no temporary file was left behind).
inline std::vector<std::string> dir_names(const std::string& dir = ".") {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A line of the library file: kind and unit in 8 characters each, the name in 15.
inline std::string lib_line(int typ, int pat, const std::string& name) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%8d%8d%15s\r\n", typ, pat, name.c_str());
    return buf;
}

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_old_cwd = std::filesystem::current_path();
        std::string tmpl = (std::filesystem::temp_directory_path() / "korv_store_XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
        std::filesystem::current_path(m_dir);
    }
    void TearDown() override {
        std::filesystem::current_path(m_old_cwd);
        std::error_code ec;
        std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(m_dir, ec);
    }

    const std::filesystem::path& dir() const { return m_dir; }

    UnitStore units;
    Library library;
    TokenReader tokens{library};
    SystemFile sysfile;

  private:
    std::filesystem::path m_old_cwd;
    std::filesystem::path m_dir;
};

}  // namespace korv::test
