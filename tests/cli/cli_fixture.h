// Helpers for the tests of the command line: a fresh folder (the commands enter the data
// folder themselves, so the test's own folder is left alone), its files, the command line
// run as korvlib runs it, and small data sets written line by line.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace korv::test {

class Folder {
  public:
    Folder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "korvcli-XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        m_path = tmpl;
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    std::string path() const { return m_path.string(); }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

    void write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path p = m_path / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(m_path / name, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(m_path / name); }
    // Every file below the folder with its bytes, by its path relative to the folder.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> all;
        for (const auto& e : std::filesystem::recursive_directory_iterator(m_path)) {
            const std::string rel = std::filesystem::relative(e.path(), m_path).string();
            all[rel] = e.is_regular_file() ? read(rel) : "(folder)";
        }
        return all;
    }

  private:
    std::filesystem::path m_path;
};

// What a command said and how it ended.
struct Run {
    int status = -1;
    std::string out;
    std::string err;
};

inline Run run_korvlib(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    Run r;
    r.status = run_command(parse_command_line(args), out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// Lines joined, each ended with CR LF.
inline std::string crlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

inline std::string field(long v, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*ld", width, v);
    return buf;
}

// A library line as the editor writes it: kind and unit in 8 characters, the name
// right-aligned in 15.
inline std::string lib_line(int typ, int pat, const std::string& name) {
    const std::string pad = name.size() < 15 ? std::string(15 - name.size(), ' ') : " ";
    return field(typ, 8) + field(pat, 8) + pad + name;
}

// The 49 reserved words of a test library: W1 to W49 of kind 27.
inline std::vector<std::string> reserved_lines() {
    std::vector<std::string> lines;
    for (int i = 1; i <= 49; ++i) lines.push_back(lib_line(27, i, "W" + std::to_string(i)));
    return lines;
}

// A unit line: the head (pins, 0, slot, 0 ...) and the pins' X and Y, 3 characters a number
// and a blank more for those that need 3.
inline std::string unit_line(int slot, const std::vector<std::pair<int, int>>& pins) {
    auto num = [](int v) { return (v >= 100 || v <= -10 ? " " : "") + field(v, 3); };
    std::string line = num(static_cast<int>(pins.size())) + num(0) + num(slot);
    for (int k = 0; k < 5; ++k) line += num(0);
    for (const auto& [x, y] : pins) line += num(x) + num(y);
    return line;
}

struct TestUnit {
    int slot;
    std::string name;
    std::vector<std::pair<int, int>> pins;
};
struct TestPart {
    std::string name;
    int unit;
};

// The pins of a DIP8 and of a TO-92, and a small data set that the comparison and merge
// tests start from: four parts, bound to a DIP8 in slot 0 and a TO92 in slot 3.
inline const std::vector<std::pair<int, int>> kDip8 = {{0, 0}, {0, 2}, {0, 4}, {0, 6},
                                                       {6, 6}, {6, 4}, {6, 2}, {6, 0}};
inline const std::vector<std::pair<int, int>> kTo92 = {{0, 0}, {2, 0}, {4, 0}};
inline const std::vector<TestPart> kParts = {
    {"NE555", 0}, {"LM358", 0}, {"2SC1815", 3}, {"78L05", 3}};
inline const std::vector<TestUnit> kUnits = {{0, "DIP8", kDip8}, {3, "TO92", kTo92}};

// Writes a consistent data set: tezo.sys (work folder err\), the reserved words and the
// parts, the units and their names.
inline void write_data_set(const Folder& dir, const std::vector<TestPart>& parts,
                           const std::vector<TestUnit>& units) {
    dir.write("tezo.sys", crlf({"KORVANEX TEST", "board\\", "err\\", "net\\"}));
    std::vector<std::string> lib = reserved_lines();
    for (const TestPart& p : parts) lib.push_back(lib_line(28, p.unit, p.name));
    lib.insert(lib.begin(), field(static_cast<long>(lib.size()) + 1, 8));
    dir.write("tezo.lib", crlf(lib));
    std::vector<std::string> unt{field(static_cast<long>(units.size()), 5)};
    std::vector<std::string> nam{field(static_cast<long>(units.size()), 5)};
    for (const TestUnit& u : units) {
        unt.push_back(unit_line(u.slot, u.pins));
        nam.push_back(field(u.slot, 5));
        nam.push_back(u.name);
    }
    dir.write("tezo.unt", crlf(unt));
    dir.write("tezo.nam", crlf(nam));
}

// The demo data of the source tree.
inline std::string demo_folder() {
    return std::string(KORV_SOURCE_DIR) + "/examples/demo";
}

// What a usage error prints: "korvlib SUBCOMMAND: ERROR" and that subcommand's usage (a
// group's for "list", "export", "import"; the general usage for "" or the editor).
inline std::string usage_error_text(const std::string& subcommand, const std::string& error) {
    const std::string head =
        "korvlib" + (subcommand.empty() ? std::string() : " " + subcommand) + ": " + error + "\n";
    if (const SubcommandDoc* doc = find_subcommand_doc(subcommand)) return head + usage_text(*doc);
    return head + (subcommand.empty() ? usage_text() : group_usage_text(subcommand));
}

}  // namespace korv::test
