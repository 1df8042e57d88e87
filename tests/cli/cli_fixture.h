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
#include "support/ordinary_user.h"
#include "support/temp_folder.h"

namespace korv::test {

using Folder = TempFolder;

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

// run_korvlib as an ordinary user (tests/support/ordinary_user.h): the folders the command
// works in are given to that user first. Status -1 when the user could not run it.
inline Run run_korvlib_as_ordinary_user(const std::vector<std::string>& args,
                                        const std::vector<std::string>& folders) {
    for (const std::string& f : folders) give_to_ordinary_user(f);
    const std::optional<std::string> said = as_ordinary_user([&] {
        const Run r = run_korvlib(args);
        return std::to_string(r.status) + '\0' + r.out + '\0' + r.err;
    });
    Run r;
    if (!said) return r;
    const std::size_t a = said->find('\0');
    const std::size_t b = said->find('\0', a + 1);
    r.status = std::stoi(said->substr(0, a));
    r.out = said->substr(a + 1, b - a - 1);
    r.err = said->substr(b + 1);
    return r;
}

// A library line as the editor writes it (library_line).
inline std::string lib_line(int typ, int pat, const std::string& name) {
    return library_line(typ, pat, name);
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
