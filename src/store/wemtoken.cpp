#include "store/wemtoken.h"

#include "store/comlib.h"

namespace korv {

namespace {

constexpr uint8_t kEndOfFile = 26;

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

bool TokenReader::TOKENINIT(const std::string& FNAME) {
    if (!m_src.open(SystemFile::host_path(FNAME), ERROR_LIST_MAX)) {
        m_c = kEndOfFile;
        return false;
    }
    m_c = GETCHR();
    return true;
}

void TokenReader::token_init_bytes(const std::string& bytes) {
    m_src.open_bytes(bytes);
    m_c = GETCHR();
}

void TokenReader::TOKENCLOSE() {
    m_src.close();
    m_c = kEndOfFile;
}

uint8_t TokenReader::GETCHR() {
    uint8_t c = m_src.get_char();
    if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
    return c;
}

void TokenReader::IDENTIFIER(std::string& S, int16_t& SW, SYMBOL_SET& SCODE, int16_t& PCODE) {
    S.clear();
    bool word = false;  // the token holds a character that no number has
    for (;;) {
        if (m_c == '-' || m_c == '/' || m_c == '_' || is_letter(m_c)) word = true;
        if (S.size() < SYMLENGTH) S.push_back(static_cast<char>(m_c));
        m_c = GETCHR();
        if (!(is_letter(m_c) || is_digit(m_c) || m_c == '_' || m_c == '-' || m_c == '/')) break;
    }
    if (word) {
        SW = 1;
        const int16_t found = m_library.SYMSEARCHMASTER(S, PCODE, SCODE);
        if (found == -1) {
            SCODE = IDSYM;
        } else if (SCODE == LABELSYM) {
            PCODE = found;
        }
        return;
    }
    // Digits after an optional leading "+"; a lone "+" is worth 0. The value wraps to 16
    // bits like the counter it was read into.
    std::size_t i = (!S.empty() && S[0] == '+') ? 1 : 0;
    uint16_t v = 0;
    for (; i < S.size(); ++i) v = static_cast<uint16_t>(v * 10 + (S[i] - '0'));
    PCODE = static_cast<int16_t>(v);
    SCODE = NUMERICSYM;
}

SYMBOL_SET TokenReader::INSYMBOL(std::string& S, int16_t& TC, int16_t& SW) {
    SYMBOL_SET SCODE = UNKNOWN;
    int16_t PCODE = 0;
    do {
        if (is_letter(m_c) || is_digit(m_c) || m_c == '-' || m_c == '+') {
            IDENTIFIER(S, SW, SCODE, PCODE);
        } else if (m_c == kEndOfFile) {
            S.assign(1, static_cast<char>(kEndOfFile));
            SCODE = EOFSYM;
        } else {
            S.assign(1, static_cast<char>(m_c));
            SCODE = punctuation(m_c);
            m_c = GETCHR();
        }
    } while (SCODE == UNKNOWN);
    TC = PCODE;
    return SCODE;
}

}  // namespace korv
