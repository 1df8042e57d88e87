// A fresh data set on a temporary current directory (its folder when none is named), and
// small file helpers, for the tests of the data stores.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "store/dataset.h"
#include "store/library.h"
#include "store/system_file.h"
#include "store/token_reader.h"
#include "store/unit_store.h"
#include "support/temp_folder.h"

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

// A line of the library file with its line end.
inline std::string lib_line(int typ, int pat, const std::string& name) {
    return library_line(typ, pat, name) + "\r\n";
}

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_folder = std::make_unique<TempFolder>("korv_store");
        m_current = std::make_unique<CurrentFolder>(m_folder->where());
    }
    void TearDown() override {
        m_current.reset();
        m_folder.reset();
    }

    const std::filesystem::path& dir() const { return m_folder->where(); }

    // The data set of the temporary current directory, and its stores.
    DataSet data;
    UnitStore& units = data.units;
    Library& library = data.library;
    SystemFile& sysfile = data.system;
    TokenReader tokens{library};

  private:
    std::unique_ptr<TempFolder> m_folder;
    std::unique_ptr<CurrentFolder> m_current;
};

}  // namespace korv::test
