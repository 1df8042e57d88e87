// Text from outside as a terminal is shown it: nothing but printable ASCII reaches it.
#include "base/quote.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

TEST(Quote, EveryByteOutsidePrintableAsciiIsShownAsItsCode) {
    struct Case {
        std::string text, bare, in_marks;
    };
    const Case cases[] = {
        {"R1 PAD-2", "R1 PAD-2", "\"R1 PAD-2\""},
        {"", "", "\"\""},
        // An OSC sequence that would set the terminal's title, and one that clears it.
        {"\x1b]0;owned\x07", "\\x1B]0;owned\\x07", "\"\\x1B]0;owned\\x07\""},
        {"\x1b[2J", "\\x1B[2J", "\"\\x1B[2J\""},
        {"two\nlines\r", "two\\x0Alines\\x0D", "\"two\\x0Alines\\x0D\""},
        {std::string("a\0b", 3), "a\\x00b", "\"a\\x00b\""},
        {"\t~\x7f", "\\x09~\\x7F", "\"\\x09~\\x7F\""},
        // UTF-8 and Latin-1 bytes alike: a terminal would read them as its own.
        {"\xc3\xa9\xff", "\\xC3\\xA9\\xFF", "\"\\xC3\\xA9\\xFF\""},
        // The marks of its own are told from the closing one.
        {"A\"B\\C", "A\"B\\C", "\"A\\\"B\\\\C\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bare);
        EXPECT_EQ(quoted_for_terminal(c.text), c.bare);
        EXPECT_EQ(quoted_in_marks(c.text), c.in_marks);
    }
}

TEST(Quote, WhatComesOutIsPrintableAndQuotingItAgainChangesNothing) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string shown = quoted_for_terminal(all);
    for (char c : shown) {
        const auto u = static_cast<unsigned char>(c);
        EXPECT_TRUE(u >= 32 && u < 127) << int(u);
    }
    EXPECT_EQ(shown.size(), 95u + 161u * 4u) << "95 printable bytes, 161 shown as \\xNN";
    EXPECT_EQ(quoted_for_terminal(shown), shown);
}

}  // namespace
}  // namespace korv
