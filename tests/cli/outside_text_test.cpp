// Bytes from outside reach the terminal quoted: a pad number holding an escape sequence, a
// file name holding a line end, a data folder whose name holds a title-setting sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/quote.h"
#include "cli_fixture.h"

namespace korv {
namespace {

using test::Folder;
using test::run_korvlib;

// Every byte of the text is printable ASCII or a line end, and line ends come only where
// the command ends a message.
void expect_no_raw_bytes(const std::string& text) {
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        EXPECT_TRUE(c == '\n' || (u >= 32 && u < 127)) << "byte " << int(u) << " in " << text;
    }
}

std::string footprint(const std::string& pad_number, const std::string& kind) {
    return "(footprint \"X\" (layer \"F.Cu\")\n  (pad \"" + pad_number + "\" " + kind +
           " circle (at 0 0) (size 1.6 1.6) (drill 0.8) (layers \"*.Cu\"))\n)\n";
}

TEST(OutsideText, PadNumbersKindsAndHeadsOfAFootprintAreShownQuoted) {
    struct Case {
        const char* what;
        std::string file;
        std::string shown;  // what the refusal must hold
    };
    const Case cases[] = {
        {"an OSC sequence as pad number", footprint("\x1b]0;owned\x07", "smd"),
         "pad \"\\x1B]0;owned\\x07\""},
        {"a screen clear as pad kind", footprint("1", "\"\x1b[2J\""), "(\"\\x1B[2J\")"},
        {"a line end in the list head", "(foot\nprint \"X\")\n", "foot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder dir;
        test::write_data_set(dir, {}, {});
        dir.write("lib.pretty/X.kicad_mod", c.file);
        const auto r = run_korvlib({"import", "kicad", dir / "lib.pretty", dir.path()});
        EXPECT_EQ(r.status, 1) << "nothing added: a refusal is a finding";
        EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err;
        expect_no_raw_bytes(r.err);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one refusal, one line";
    }
}

TEST(OutsideText, ANewlineInAFileNameDoesNotSplitTheMessage) {
    Folder dir;
    test::write_data_set(dir, {}, {});
    dir.write("lib.pretty/R\n\x1b[2JX.kicad_mod", footprint("1", "smd"));
    const auto r = run_korvlib({"import", "kicad", dir / "lib.pretty", dir.path()});
    EXPECT_EQ(r.status, 1) << "nothing added: a refusal is a finding";
    expect_no_raw_bytes(r.err);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("lib.pretty/R\\x0A\\x1B[2JX.kicad_mod\": refused: "), std::string::npos)
        << r.err;
}

// The lines of text, without their line ends.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(OutsideText, EveryMessageNamingAFolderOrFileShowsItQuotedOnOneLine) {
    // Data folders whose names set the terminal's title and hold a line end: one with a
    // data set, one without, one whose library does not load.
    const std::string odd = "korv\n\x1b]0;x\x07";
    const std::string odd_shown = "korv\\x0A\\x1B]0;x\\x07";
    Folder set(odd.c_str());
    Folder empty(odd.c_str());
    Folder broken(odd.c_str());
    Folder files;
    test::write_data_set(set, test::kParts, test::kUnits);
    test::write_data_set(broken, test::kParts, test::kUnits);
    broken.write("tezo.lib", "not a count\r\n");
    const std::string esc = "R\x1b[2J";  // in file names
    const std::string esc_shown = "R\\x1B[2J";
    files.write(esc + ".lib", "neither this nor that\r\n");
    files.write(esc + ".pretty/X.kicad_mod", footprint("1", "smd"));
    std::filesystem::create_directory(files / (esc + "folder"));
    const std::string junk = files / (esc + ".lib");
    const std::string missing = files / (esc + "gone.lib");
    const std::string nowhere = set / (esc + "gone");  // a folder that does not exist
    const std::string under_file = set / ("tezo.sys/" + esc);

    struct Case {
        std::vector<std::string> args;
        std::string named;  // how the message names the folder or file
    };
    const Case cases[] = {
        {{"check", empty.path()}, odd_shown},
        {{"check", broken.path()}, odd_shown},
        {{"check", nowhere}, esc_shown},
        {{"list", "library", empty.path()}, odd_shown},
        {{"list", "units", broken.path()}, odd_shown},
        {{"list", "library", set.path(), "-o", nowhere + "/list.txt"}, esc_shown},
        {{"export", "csv", empty.path()}, odd_shown},
        {{"export", "csv", set.path(), "-o", nowhere + "/lib.csv"}, esc_shown},
        {{"export", "equ", broken.path(), "--library", "L"}, odd_shown},
        {{"export", "equ", set.path(), "--library", "L", "-o", nowhere + "/lib.equ"}, esc_shown},
        {{"export", "kicad", empty.path(), "-o", files / "out.pretty"}, odd_shown},
        {{"export", "kicad", set.path(), "-o", under_file + ".pretty"}, esc_shown},
        {{"import", "kicad", files / (esc + ".pretty"), empty.path()}, odd_shown},
        {{"import", "kicad", files / (esc + "gone.pretty"), set.path()}, esc_shown},
        {{"init", set.path()}, odd_shown},
        {{"init", under_file}, esc_shown},
        {{"show", missing}, esc_shown},
        {{"show", junk}, esc_shown},
        {{"show", files / (esc + "folder")}, esc_shown},
        {{"diff", set.path(), empty.path()}, odd_shown},
        {{"diff", broken.path(), set.path()}, odd_shown},
        {{"diff", set.path(), junk}, esc_shown},
        {{"diff", set.path(), set / "tezo.lib"}, odd_shown},
        {{"merge", missing, junk, junk}, esc_shown},
        {{"merge", junk, junk, junk}, esc_shown},
        {{"catalogue", empty.path(), "-o", files / "c.html"}, odd_shown},
        {{"catalogue", set.path(), "-o", nowhere + "/c.html"}, esc_shown},
    };
    for (const Case& c : cases) {
        std::string shown_args;
        for (const std::string& a : c.args) shown_args += " " + quoted_for_terminal(a);
        SCOPED_TRACE(shown_args);
        const test::Run r = run_korvlib(c.args);
        if (r.err.find("is not part of this build") != std::string::npos) continue;
        EXPECT_NE(r.status, 0) << "every case is one that fails";
        expect_no_raw_bytes(r.out);
        expect_no_raw_bytes(r.err);
        EXPECT_NE((r.err + r.out).find(c.named), std::string::npos) << r.err << r.out;
        // A name split by a line end would start a line of its own.
        EXPECT_FALSE(r.err.empty());
        for (const std::string& line : lines_of(r.err)) {
            EXPECT_TRUE(line.starts_with("korvlib")) << line;
        }
        for (const std::string& line : lines_of(r.out)) {
            EXPECT_TRUE(line.starts_with("korvlib") || line.starts_with("checked /") ||
                        line.starts_with("/"))
                << line;
        }
    }
}

TEST(OutsideText, AUsageErrorShowsTheArgumentQuoted) {
    const test::Run r = run_korvlib({"check", "a", "b\n\x1b]0;x\x07"});
    EXPECT_EQ(r.status, 2);
    expect_no_raw_bytes(r.err);
    EXPECT_EQ(lines_of(r.err).at(0), "korvlib check: unexpected argument 'b\\x0A\\x1B]0;x\\x07'");
}

}  // namespace
}  // namespace korv
