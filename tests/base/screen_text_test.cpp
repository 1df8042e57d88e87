// Text from outside in the font's characters: every character the font cannot show
// becomes one visible stand-in, never a blank and never one per byte.
#include "base/screen_text.h"

#include <gtest/gtest.h>

#include "gfx/font.h"

namespace korv {
namespace {

TEST(ScreenText, CharactersTheFontCannotShowBecomeOneStandInEach) {
    struct Case {
        const char* what;
        std::string in;
        std::string want;
    };
    const Case cases[] = {
        {"plain ASCII stays", "/home/op/korvlib-demo 1", "/home/op/korvlib-demo 1"},
        {"Cyrillic: one stand-in a letter", "~/\xD0\x94\xD0\xBE\xD0\xBA", "~/???"},
        {"accented Latin", "Caf\xC3\xA9", "Caf?"},
        {"a four-byte emoji", "a\xF0\x9F\x98\x80z", "a?z"},
        {"the yen sign is the program's 5Ch", "\xC2\xA5", "\x5C"},
        {"half-width katakana: a code, but no picture in this font", "\xEF\xBD\xA1", "?"},
        {"a broken sequence, then ASCII",
         "\xD0"
         "A",
         "?A"},
        {"a lone continuation byte", "\x80", "?"},
        {"a control character", "a\tb", "a?b"},
        {"a cut-off sequence at the end", "x\xE2\x82", "x?"},
    };
    for (const Case& c : cases) EXPECT_EQ(screen_text(c.in, F0816), c.want) << c.what;
    // Without the font the codes the program knows stay, pictured or not.
    EXPECT_EQ(screen_text("\xEF\xBD\xA1", nullptr), "\xA1");  // half-width katakana
}

}  // namespace
}  // namespace korv
