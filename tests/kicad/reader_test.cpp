// The footprint reader passes over the lists it does not read many bytes at a time, so what
// it finds must not depend on where a bracket, a quote or a backslash falls among them:
// each skipped list here stands at every offset a word or a block of bytes can start at,
// and the pad after it is read the same, or the file refused for the same reason.
#include <gtest/gtest.h>

#include <string>

#include "kicad/kicad_mod.h"

namespace korv {
namespace {

std::string nested(int depth) {
    std::string s;
    for (int k = 0; k < depth; ++k) s += "(x ";
    return s + std::string(static_cast<std::size_t>(depth), ')');
}

TEST(KicadReader, WhatASkippedListHoldsIsFoundWhereverItsBytesFall) {
    struct Case {
        const char* what;
        std::string item;   // a list of the footprint the reader skips
        std::string error;  // "" when the file is read
    };
    const std::string plain(70, 'a');  // longer than two blocks without a quote
    const Case cases[] = {
        {"brackets and quotes inside quoted texts",
         "(fp_text user \"a (b)) \\\"c(\\\" d\\\\\" (at 0 0) (effects \")\"))", ""},
        {"a backslash before the closing quote's backslash", "(descr \"x\\\\\\\\\" (y))", ""},
        {"a backslash outside quoted texts is a byte", "(tags a\\(b) c\\)", ""},
        {"long plain runs between brackets",
         "(fp_poly (pts (xy " + plain + ") (xy " + plain + ")) " + plain + ")", ""},
        {"a long quoted text of brackets", "(model \"" + std::string(100, ')') + "\")", ""},
        {"nesting up to the limit", nested(63), ""},
        {"nesting past the limit", nested(64), "lists nest deeper than 64"},
        {"a quoted text that does not end", "(fp_text \"(a) b",
         "a quoted text does not end before the end of the file"},
        {"a backslash at the end of the file", "(fp_text \"abc\\",
         "a quoted text does not end before the end of the file"},
        {"a list that does not close", "(fp_line (start 0 0) \"q\" (end 1 1)",
         "a list does not close before the end of the file"},
    };
    const std::string pad = "(pad \"7\" thru_hole circle (at 1.5 -2 90) (size 1 1) (drill 0.6))";
    for (const Case& c : cases) {
        for (std::size_t offset = 0; offset <= 40; ++offset) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(offset));
            const std::string head = "(footprint \"F\"" + std::string(offset, ' ');
            // An error ends the file where the item does; else the pad and the close follow.
            const std::string text = head + c.item + (c.error.empty() ? " " + pad + ")\n" : "");
            std::string error;
            const auto fp = read_kicad_footprint(text, error);
            if (!c.error.empty()) {
                EXPECT_FALSE(fp);
                EXPECT_EQ(error, c.error);
                continue;
            }
            ASSERT_TRUE(fp) << error;
            ASSERT_EQ(fp->pads.size(), 1u);
            const KicadPad& p = fp->pads[0];
            EXPECT_EQ(p.number, "7");
            EXPECT_EQ(p.x_mm, 1.5);
            EXPECT_EQ(p.y_mm, -2);
            EXPECT_EQ(text.substr(p.begin, p.end - p.begin), pad);
            EXPECT_EQ(text.substr(p.at_begin, p.at_end - p.at_begin), "(at 1.5 -2 90)");
        }
    }
}

TEST(KicadReader, ALongFileOfSkippedListsEndsWhereItsLastListCloses) {
    // Many lists of every length from 1 to 80 bytes, then text after the footprint's close
    // that is never read (an open quote would be an error if it were).
    std::string text = "(footprint \"F\"";
    for (int n = 1; n <= 80; ++n) {
        text += " (fp_line \"" + std::string(static_cast<std::size_t>(n % 9), '(') + "\" " +
                std::string(static_cast<std::size_t>(n), 'z') + ")";
    }
    text += " (pad \"1\" smd rect (at 0 0) (size 1 1)))";
    const std::size_t close = text.size();
    text += " \"never ( read";
    std::string error;
    const auto fp = read_kicad_footprint(text, error);
    ASSERT_TRUE(fp) << error;
    ASSERT_EQ(fp->pads.size(), 1u);
    EXPECT_EQ(fp->pads[0].end, close - 1);
}

}  // namespace
}  // namespace korv
