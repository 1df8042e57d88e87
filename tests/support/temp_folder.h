// A fresh temporary folder for a test, and the small text helpers the tests write data
// files with. Header only and free of the program's layers, so that every test program
// (the layers' own and the whole-program tests) uses the same ones.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace korv::test {

// A fresh folder while the object lives, removed with everything in it afterwards. It does
// not change the current directory (CurrentFolder does, where a test needs it).
class TempFolder {
  public:
    explicit TempFolder(const char* prefix = "korvtest") {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        m_where = tmpl;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::permissions(m_where, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_where, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& where() const { return m_where; }
    std::string path() const { return m_where.string(); }
    std::string operator/(const std::string& name) const { return (m_where / name).string(); }

    // Writes name (relative to the folder, folders made as needed) with the bytes.
    void write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path p = m_where / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(m_where / name, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(m_where / name); }
    // Every file below the folder with its bytes, by its path relative to the folder.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> all;
        for (const auto& e : std::filesystem::recursive_directory_iterator(m_where)) {
            const std::string rel = std::filesystem::relative(e.path(), m_where).string();
            all[rel] = e.is_regular_file() ? read(rel) : "(folder)";
        }
        return all;
    }

  private:
    std::filesystem::path m_where;
};

// Makes folder the current directory while the object lives (the editor works in the
// current directory), then goes back.
class CurrentFolder {
  public:
    explicit CurrentFolder(const std::filesystem::path& folder)
        : m_old(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() {
        std::error_code ec;
        std::filesystem::current_path(m_old, ec);
    }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

  private:
    std::filesystem::path m_old;
};

// Lines joined, each ended with CR LF.
inline std::string crlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

// v right-aligned in width characters.
inline std::string field(long v, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*ld", width, v);
    return buf;
}

// A library line as the editor writes it, without its line end: kind and unit in 8
// characters each, the name right-aligned in 15 (a longer name keeps one blank before it,
// so that the line reads back).
inline std::string library_line(int typ, int pat, const std::string& name) {
    const std::string pad = name.size() < 15 ? std::string(15 - name.size(), ' ') : " ";
    return field(typ, 8) + field(pat, 8) + pad + name;
}

}  // namespace korv::test
