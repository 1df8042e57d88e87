/*
 * Splits an error list into words, numbers and punctuation marks, with one character of
 * look-ahead. Opening a source puts its first character in m_c, and from then on m_c holds the
 * next character not yet part of a token. next_token chooses the kind of token from m_c and leaves
 * words and numbers to read_word, which looks words up in m_library. why_import_never_matches puts
 * a name through the same character tests, to tell beforehand why no token could equal it.
 */
#include "store/token_reader.h"

#include <algorithm>

#include "base/quote.h"
#include "store/system_file.h"

namespace korv {

namespace {

// The value get_char gives past the end; the reader cuts a file at its first 26, so it never
// stands for data.
constexpr uint8_t kEndOfFile = 26;

bool is_letter(uint8_t c) {
    return c >= 'A' && c <= 'Z';
}
bool is_digit(uint8_t c) {
    return c >= '0' && c <= '9';
}

// A word or a number starts with a letter, a digit, "+" or "-", and goes on with letters,
// digits, "_", "-" and "/".
bool starts_word(uint8_t c) {
    return is_letter(c) || is_digit(c) || c == '-' || c == '+';
}
// "/" goes on a word but cannot start one: "A/B" is one word, while "/A" is a SLASH and then "A".
bool continues_word(uint8_t c) {
    return is_letter(c) || is_digit(c) || c == '_' || c == '-' || c == '/';
}

// A character as a reason names it.
std::string shown_char(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u == ' ') return "a blank";
    if (u == '\t') return "a TAB";
    if (u > 32 && u < 127) return std::string("'") + c + "'";
    return "the byte " + hex_escape(u);
}

// The kind of a one-character token, or UNKNOWN for a character that is no token.
SYMBOL_SET punctuation(uint8_t c) {
    switch (c) {
        case '*':
            return STAR;
        case '/':
            return SLASH;
        case ',':
            return COMMA;
        case '.':
            return COMMA;  // the full stop counts as a comma, as it always has
        case ':':
            return COLON;
        case ';':
            return SEMICOLON;
        case '(':
            return LPAREN;
        case ')':
            return RPAREN;
        case '=':
            return EQUAL;
        case '?':
            return QUESTION;
        case '{':
            return LLPAREN;
        case '}':
            return RLPAREN;
        case '[':
            return LBRACKET;
        case ']':
            return RBRACKET;
        default:
            return UNKNOWN;
    }
}

}  // namespace

bool TokenReader::open_token_file(const std::string& FNAME) {
    if (!m_src.open(SystemFile::host_path(FNAME), ERROR_LIST_MAX)) {
        // With 26 in m_c, next_token answers EOFSYM instead of using a character left from an
        // earlier file.
        m_c = kEndOfFile;
        return false;
    }
    m_c = next_char();
    return true;
}

void TokenReader::token_init_bytes(const std::string& bytes) {
    m_src.open_bytes(bytes);
    m_c = next_char();
}

void TokenReader::close_token_file() {
    m_src.close();
    m_c = kEndOfFile;
}

uint8_t TokenReader::next_char() {
    uint8_t c = m_src.get_char();
    if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
    return c;
}

// Needs m_c to pass starts_word, as the first character is taken untested. is_word is set to 1 for
// a word and left alone for a number, so the caller must clear it beforehand.
void TokenReader::read_word(std::string& text, int16_t& is_word, SYMBOL_SET& kind, int16_t& code) {
    text.clear();
    bool word = false;  // the token holds a character that no number has
    for (;;) {
        // A "-" makes a word even before digits: "-5" is looked up as a name and is no negative
        // number.
        if (m_c == '-' || m_c == '/' || m_c == '_' || is_letter(m_c)) word = true;
        // Characters past SYMLENGTH are dropped but still consumed, or the tail of a long name
        // would come back as a token of its own.
        if (text.size() < SYMLENGTH) text.push_back(static_cast<char>(m_c));
        m_c = next_char();
        if (!continues_word(m_c)) break;
    }
    if (word) {
        is_word = 1;
        const int16_t found = m_library.search_name(text, code, kind);
        if (found == -1) {
            kind = IDSYM;
        } else if (kind == LABELSYM) {
            code = found;
        }
        return;
    }
    // Digits after an optional leading "+"; a lone "+" is worth 0. The value wraps to 16
    // bits like the counter it was read into.
    std::size_t i = (!text.empty() && text[0] == '+') ? 1 : 0;
    uint16_t number = 0;
    // Only digits are left here, since other characters that go on a word set word. 70000 ends as
    // 4464.
    for (; i < text.size(); ++i) number = static_cast<uint16_t>(number * 10 + (text[i] - '0'));
    code = static_cast<int16_t>(number);
    kind = NUMERICSYM;
}

SYMBOL_SET TokenReader::next_token(std::string& text, int16_t& value, int16_t& is_word) {
    SYMBOL_SET kind = UNKNOWN;
    int16_t code = 0;
    // Blanks, line ends and characters without a kind give UNKNOWN and are passed over here.
    do {
        if (starts_word(m_c)) {
            read_word(text, is_word, kind, code);
        } else if (m_c == kEndOfFile) {
            // m_c is not advanced, so later calls give EOFSYM again.
            text.assign(1, static_cast<char>(kEndOfFile));
            kind = EOFSYM;
        } else {
            text.assign(1, static_cast<char>(m_c));
            kind = punctuation(m_c);
            m_c = next_char();
        }
    } while (kind == UNKNOWN);
    value = code;
    return kind;
}

std::string why_import_never_matches(const std::string& name) {
    if (name.empty()) return "the name is empty";
    if (name.size() > SYMLENGTH) {
        return "only the first " + std::to_string(SYMLENGTH) + " characters of a name are read";
    }
    if (name[0] == ' ' || name[0] == '\t') return "it begins with blanks";
    const std::size_t last = name.find_last_not_of(" \t");
    if (last != name.size() - 1) return "it ends in blanks";
    if (std::any_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
        return "it has lower-case letters, and error lists are read in upper case";
    }
    if (name.size() == 1 && punctuation(static_cast<uint8_t>(name[0])) != UNKNOWN) return "";
    if (!starts_word(static_cast<uint8_t>(name[0]))) {
        return "it begins with " + shown_char(name[0]) +
               ", which no name in an error list begins with";
    }
    // Starts at 1 because "+" may only come first: "12+3" reads as 12 and then 3.
    for (std::size_t i = 1; i < name.size(); ++i) {
        if (!continues_word(static_cast<uint8_t>(name[i]))) {
            return "it holds " + shown_char(name[i]) + ", which ends a name in an error list";
        }
    }
    return "";
}

}  // namespace korv
