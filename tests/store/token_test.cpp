/*
 * Checks how the reader cuts text into tokens and how the loaded library decides the kind and
 * value of a word. Each test writes and loads tezo.lib first, then hands the reader a string or a
 * file and calls next_token until the result it needs has come. Whole sequences are compared by
 * kind and text through tokens_of, while the tests on the two number outputs call next_token
 * themselves. Reader and library live in the fixture, so loading another library changes how the
 * same text is classified afterwards.
 */
#include <gtest/gtest.h>

#include "store/library.h"
#include "store/token_reader.h"
#include "store_fixture.h"

namespace korv::test {
namespace {

// Holds kind and text only, so that whole vectors can be compared with ==. The number outputs of
// next_token are left to the tests that read them directly.
struct Token {
    SYMBOL_SET kind;
    std::string text;
    bool operator==(const Token&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Token.
// The text is printed escaped, which makes the control character of the end token visible.
void PrintTo(const Token& t, std::ostream* os) {
    *os << int(t.kind) << ":" << testing::PrintToString(t.text);
}

// The end token has a text of one character, code 26, and not an empty one.
const std::string kEnd(1, '\x1a');

class TokenReaderTest : public StoreTest {
  protected:
    TokenReader& tok() { return tokens; }
    // Every token up to and including the first end token.
    std::vector<Token> tokens_of(const std::string& text) {
        tok().token_init_bytes(text);
        std::vector<Token> out;
        // The bound turns a reader that never reaches EOFSYM into a failed comparison after 1000
        // tokens instead of a test that hangs.
        for (int guard = 0; guard < 1000; ++guard) {
            std::string s;
            int16_t tc = 0, sw = 0;
            SYMBOL_SET k = tok().next_token(s, tc, sw);
            out.push_back({k, s});
            if (k == EOFSYM) break;
        }
        tok().close_token_file();
        return out;
    }
    void load_library(const std::string& lines) {
        write_file("tezo.lib", lines);
        // A failed ASSERT_TRUE returns from this helper only; the calling test runs on.
        ASSERT_TRUE(data.load_library());
    }
};

TEST_F(TokenReaderTest, ErrorReportsWithNoWordInTheLibrary) {
    load_library("1\r\n");
    EXPECT_EQ(
        tokens_of("ERROR PARTS : IC12"),
        (std::vector<Token>{
            {IDSYM, "ERROR"}, {IDSYM, "PARTS"}, {COLON, ":"}, {IDSYM, "IC12"}, {EOFSYM, kEnd}}));
    tok().token_init_bytes("X");
    std::string s;
    int16_t tc = 0, sw = 0;
    EXPECT_EQ(tok().next_token(s, tc, sw), IDSYM);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(tok().next_token(s, tc, sw), EOFSYM) << "again on every further call";
        EXPECT_EQ(s, kEnd);
    }
}

// A word keeps its first 15 characters and the rest is dropped, not returned as a second word.
// Digits with an optional leading plus are a number, but a minus or a letter makes a word, as in
// -5 and 12AB. A plus after digits starts a new token, so 1+2 gives 1 and +2. The point shares the
// kind COMMA but keeps its own text. Character 26 ends the input wherever it stands.
TEST_F(TokenReaderTest, WordsNumbersAndMarks) {
    load_library("1\r\n");
    const struct {
        std::string text;
        std::vector<Token> tokens;  // before the end token
    } cases[] = {
        {"ic12", {{IDSYM, "IC12"}}},
        {"ABCDEFGHIJKLMNOPQRST,x", {{IDSYM, "ABCDEFGHIJKLMNO"}, {COMMA, ","}, {IDSYM, "X"}}},
        {"12,5", {{NUMERICSYM, "12"}, {COMMA, ","}, {NUMERICSYM, "5"}}},
        {"74LS00 R-1 A/B -5 12AB",
         {{IDSYM, "74LS00"}, {IDSYM, "R-1"}, {IDSYM, "A/B"}, {IDSYM, "-5"}, {IDSYM, "12AB"}}},
        {"+12 007", {{NUMERICSYM, "+12"}, {NUMERICSYM, "007"}}},
        {"1+2", {{NUMERICSYM, "1"}, {NUMERICSYM, "+2"}}},
        {"A_B _C", {{IDSYM, "A_B"}, {IDSYM, "C"}}},  // "_" starts no token
        {"*/,:;()=?{}[].",
         {{STAR, "*"},
          {SLASH, "/"},
          {COMMA, ","},
          {COLON, ":"},
          {SEMICOLON, ";"},
          {LPAREN, "("},
          {RPAREN, ")"},
          {EQUAL, "="},
          {QUESTION, "?"},
          {LLPAREN, "{"},
          {RLPAREN, "}"},
          {LBRACKET, "["},
          {RBRACKET, "]"},
          {COMMA, "."}}},
        {" \t\r\n!\"#$%&'<>@\\^`|~\x7f\x82\xa0\x88\x9f X", {{IDSYM, "X"}}},
        {"ERROR PARTS:U7 ERROR PARTS :U7",
         {{IDSYM, "ERROR"},
          {IDSYM, "PARTS"},
          {COLON, ":"},
          {IDSYM, "U7"},
          {IDSYM, "ERROR"},
          {IDSYM, "PARTS"},
          {COLON, ":"},
          {IDSYM, "U7"}}},
        {"", {}},
        {"\x1a"
         "ABC",
         {}},
        {"AB\x1a"
         "CD",
         {{IDSYM, "AB"}}},
    };
    for (const auto& c : cases) {
        std::vector<Token> want = c.tokens;
        want.push_back({EOFSYM, kEnd});
        EXPECT_EQ(tokens_of(c.text), want) << testing::PrintToString(c.text);
    }
}

TEST_F(TokenReaderTest, ValuesOfNumbersAndOfWordsFoundInTheLibrary) {
    // The count line is one more than the number of entries, which are numbered from 1: 11
    // fillers, START and NE555 make 13, hence 14.
    std::string lib = "14\r\n";
    // The fillers move START to entry 12, so its value 12 cannot be mistaken for the 99 on its
    // line. NE555 shows the opposite: its value is the 7 from its line and not its entry number
    // 13.
    for (int n = 1; n < 12; ++n) lib += "28 0 FILL" + std::to_string(n) + "\r\n";
    lib += "24 99 START\r\n";  // entry 12, a label
    lib += "28 7 NE555\r\n";   // entry 13, bound to unit 7
    load_library(lib);
    const struct {
        std::string text;
        SYMBOL_SET kind;
        int16_t tc;
    } cases[] = {
        {"start", LABELSYM, 12},  // a label's value is its entry number
        {"NE555", CAMPAT, 7},         {"+12", NUMERICSYM, 12}, {"007", NUMERICSYM, 7},
        {"32767", NUMERICSYM, 32767}, {"+", NUMERICSYM, 0},
    };
    for (const auto& c : cases) {
        tok().token_init_bytes(c.text);
        std::string s;
        // No case expects -99, so the reader has to store a value itself, even the 0 for a lone
        // plus.
        int16_t tc = -99, sw = 0;
        EXPECT_EQ(tok().next_token(s, tc, sw), c.kind) << c.text;
        EXPECT_EQ(tc, c.tc) << c.text;
    }
}

// A word sets the switch to 1 whether the library knows it or not; numbers, marks and the end
// token give 0.
TEST_F(TokenReaderTest, TheWordSwitchIsSetByWordsOnly) {
    load_library("2\r\n28 3 NE555\r\n");
    const struct {
        std::string text;
        int16_t sw;
    } cases[] = {{"NE555", 1}, {"OTHER", 1}, {"12", 0}, {":", 0}, {"", 0}};
    for (const auto& c : cases) {
        tok().token_init_bytes(c.text);
        std::string s;
        int16_t tc = 0, sw = 0;
        tok().next_token(s, tc, sw);
        EXPECT_EQ(sw, c.sw) << c.text;
    }
}

TEST_F(TokenReaderTest, LowerCaseLibraryNamesAreNeverMatched) {
    // The input is raised to upper case before the lookup but the library names are not, so abc is
    // looked up as ABC and gets 4 from the second entry, not 3 from the first.
    load_library("3\r\n28 3 abc\r\n28 4 ABC\r\n");
    tok().token_init_bytes("abc");
    std::string s;
    int16_t tc = 0, sw = 0;
    EXPECT_EQ(tok().next_token(s, tc, sw), CAMPAT);
    EXPECT_EQ(tc, 4);
    // With only the lower-case entry left, ABC matches nothing and the word falls back to IDSYM.
    load_library("2\r\n28 3 abc\r\n");
    tok().token_init_bytes("abc");
    EXPECT_EQ(tok().next_token(s, tc, sw), IDSYM);
}

TEST_F(TokenReaderTest, FilesAreOpenedByPathWithBackslashesAsSeparators) {
    load_library("1\r\n");
    EXPECT_FALSE(tok().open_token_file("missing.err"));
    ::mkdir("err", 0755);
    write_file("err/sample.err", "first ERROR PARTS : r12\r\n");
    ASSERT_TRUE(tok().open_token_file("err\\sample.err"));
    // After the loop, last holds the text of the token before the end token, here r12 in upper
    // case.
    std::string s, last;
    int16_t tc = 0, sw = 0;
    while (tok().next_token(s, tc, sw) != EOFSYM) last = s;
    tok().close_token_file();
    EXPECT_EQ(last, "R12");
}

}  // namespace
}  // namespace korv::test
