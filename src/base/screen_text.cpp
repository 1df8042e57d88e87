/*
 * Converts UTF-8 to one-byte font codes. screen_text steps through the text by the length
 * decode_utf8 returns, which is at least 1, so the loop always ends; code_of then maps the code
 * point and has_picture checks the font.
 */
#include "base/screen_text.h"

namespace korv {

int decode_utf8(const unsigned char* s, std::size_t n, uint32_t* cp) {
    if (s[0] < 0x80) {
        *cp = s[0];
        return 1;
    }
    const int len = (s[0] & 0xE0) == 0xC0   ? 2
                    : (s[0] & 0xF0) == 0xE0 ? 3
                    : (s[0] & 0xF8) == 0xF0 ? 4
                                            : 0;
    if (len == 0) {
        *cp = 0xFFFD;
        return 1;
    }
    // Keeps the lead byte's payload bits: for C2 A5 the mask is 1Fh, v starts as 2, and 2 * 64 +
    // 25h gives A5h, the yen sign.
    uint32_t v = s[0] & (0x7F >> len);
    for (int i = 1; i < len; ++i) {
        if (static_cast<std::size_t>(i) >= n || (s[i] & 0xC0) != 0x80) {
            *cp = 0xFFFD;
            return i;  // a broken sequence: resume at the byte that broke it
        }
        v = (v << 6) | (s[i] & 0x3F);
    }
    *cp = v;
    return len;
}

namespace {

int code_of(uint32_t cp) {
    if (cp >= 0x20 && cp <= 0x7E) return static_cast<int>(cp);
    if (cp == 0xA5) return 0x5C;
    // U+FF71 becomes B1h.
    if (cp >= 0xFF61 && cp <= 0xFF9F) return static_cast<int>(cp - 0xFF61 + 0xA1);
    return -1;
}

bool has_picture(const uint8_t* glyphs, int code) {
    if (glyphs == nullptr || code == ' ') return true;
    for (int row = 0; row < 16; ++row)
        if (glyphs[code * 16 + row] != 0) return true;
    return false;
}

}  // namespace

std::string screen_text(std::string_view utf8, const uint8_t* glyphs) {
    std::string out;
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    std::size_t i = 0;
    while (i < utf8.size()) {
        uint32_t cp = 0;
        i += static_cast<std::size_t>(decode_utf8(s + i, utf8.size() - i, &cp));
        const int code = code_of(cp);
        // The sign test must come first: has_picture would use -1 as an index into glyphs.
        out += code >= 0 && has_picture(glyphs, code) ? static_cast<char>(code) : kStandIn;
    }
    return out;
}

}  // namespace korv
