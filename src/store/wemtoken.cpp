/*
 * Splits text into tokens with one upper-cased character of look-ahead. Opening a source loads
 * that character, so it comes before asking for tokens, and each token leaves the look-ahead on
 * the character after it. Words take their kind from the library, numbers are worked out here, and
 * characters that start no token are skipped.
 */
#include "store/wemtoken.h"

#include "store/comlib.h"

namespace korv {

namespace {

constexpr uint8_t kEndOfFile = 26;

// Capitals are enough, as next_char folds a to z first.
bool is_letter(uint8_t c) {
    return c >= 'A' && c <= 'Z';
}
bool is_digit(uint8_t c) {
    return c >= '0' && c <= '9';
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
        // With the end mark as look-ahead, next_token reports EOFSYM rather than a character left
        // from an earlier source.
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

void TokenReader::read_word(std::string& text, int16_t& is_word, SYMBOL_SET& kind, int16_t& code) {
    text.clear();
    bool word = false;  // the token holds a character that no number has
    for (;;) {
        // A minus makes a word, so -5 is looked up as a name while 5 and +5 are numbers.
        if (m_c == '-' || m_c == '/' || m_c == '_' || is_letter(m_c)) word = true;
        // Characters past SYMLENGTH are read but dropped, so a long word's tail does not become a
        // second token.
        if (text.size() < SYMLENGTH) text.push_back(static_cast<char>(m_c));
        m_c = next_char();
        if (!(is_letter(m_c) || is_digit(m_c) || m_c == '_' || m_c == '-' || m_c == '/')) break;
    }
    if (word) {
        is_word = 1;
        const int16_t found = m_library.search_name(text, code, kind);
        if (found == -1) {
            kind = IDSYM;
        } else if (kind == LABELSYM) {
            // For a label the search result replaces whatever search_name left in code.
            code = found;
        }
        return;
    }
    // Digits after an optional leading "+"; a lone "+" is worth 0. The value wraps to 16
    // bits like the counter it was read into.
    std::size_t i = (!text.empty() && text[0] == '+') ? 1 : 0;
    uint16_t number = 0;
    for (; i < text.size(); ++i) number = static_cast<uint16_t>(number * 10 + (text[i] - '0'));
    // 40000, for example, comes back as -25536.
    code = static_cast<int16_t>(number);
    kind = NUMERICSYM;
}

// is_word is set to 1 for a word and otherwise left alone, so the caller must clear it beforehand.
SYMBOL_SET TokenReader::next_token(std::string& text, int16_t& value, int16_t& is_word) {
    SYMBOL_SET kind = UNKNOWN;
    int16_t code = 0;
    do {
        if (is_letter(m_c) || is_digit(m_c) || m_c == '-' || m_c == '+') {
            read_word(text, is_word, kind, code);
        } else if (m_c == kEndOfFile) {
            // The look-ahead stays on the end mark, so later calls give EOFSYM again; a byte 26
            // inside the text ends it too.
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

}  // namespace korv
