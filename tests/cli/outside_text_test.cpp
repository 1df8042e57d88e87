// Bytes from a footprint library reach the terminal quoted: a pad number holding an escape
// sequence, a file name holding a line end.
#include <gtest/gtest.h>

#include <algorithm>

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

}  // namespace
}  // namespace korv
