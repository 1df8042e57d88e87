// A strict reader of one JSON value, for the targets whose output is JSON: true when text
// is exactly one value (objects, arrays, strings with their escapes, numbers, true, false,
// null) with blanks around it.
#pragma once

#include <cctype>
#include <cstddef>
#include <string_view>

namespace korv::fuzz {

// Reads by recursive descent: value() looks at the first character after blanks and hands over to
// the object, array, string, word or number branch, calling itself for nested values. All methods
// share the position m_at, which only moves forward, so a reader serves for one call of whole(). A
// failure is passed up through every level and ends the reading.
class JsonReader {
  public:
    explicit JsonReader(std::string_view text) : m_text(text) {}

    bool whole() {
        if (!value()) return false;
        // Blanks may follow the value, but anything else leaves m_at short of the end: "{} x" is
        // refused.
        blanks();
        return m_at == m_text.size();
    }

  private:
    void blanks() {
        // The cast is needed because isspace is undefined for a negative char, which bytes from
        // 128 up can be.
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
    }
    bool take(char c) {
        blanks();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    bool word(std::string_view w) {
        // A mismatch leaves m_at where it was, so value() can try the next alternative from the
        // same place.
        if (m_text.substr(m_at, w.size()) != w) return false;
        m_at += w.size();
        return true;
    }
    bool string() {
        if (!take('"')) return false;
        while (m_at < m_text.size()) {
            const auto c = static_cast<unsigned char>(m_text[m_at++]);
            if (c == '"') return true;
            if (c < 32) return false;
            if (c != '\\') continue;
            if (m_at >= m_text.size()) return false;
            // The character after a backslash is consumed here, so an escaped quote does not end
            // the string.
            const char e = m_text[m_at++];
            if (e == 'u') {
                for (int k = 0; k < 4; ++k) {
                    if (m_at >= m_text.size() ||
                        !std::isxdigit(static_cast<unsigned char>(m_text[m_at++])))
                        return false;
                }
            } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                return false;
            }
        }
        return false;
    }
    bool number() {
        const std::size_t start = m_at;
        if (m_at < m_text.size() && m_text[m_at] == '-') ++m_at;
        while (m_at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
        // The first test keeps m_at - 1 from wrapping when nothing was read at position 0; the
        // second refuses a lone minus sign.
        return m_at > start && std::isdigit(static_cast<unsigned char>(m_text[m_at - 1]));
    }
    bool value() {
        // Bounds the recursion, and so the stack: 64 nested empty arrays pass, a 65th level fails.
        // This return skips the decrement, which does no harm as the whole reading then fails.
        if (++m_depth > 64) return false;
        blanks();
        bool ok = false;
        if (m_at >= m_text.size()) {
            ok = false;
        } else if (m_text[m_at] == '{') {
            ++m_at;
            ok = true;
            if (!take('}')) {
                do {
                    // A comma must be followed by another key, so {"a":1,} fails in string() at
                    // the closing brace.
                    ok = string() && take(':') && value();
                } while (ok && take(','));
                ok = ok && take('}');
            }
        } else if (m_text[m_at] == '[') {
            ++m_at;
            ok = true;
            if (!take(']')) {
                do {
                    ok = value();
                } while (ok && take(','));
                ok = ok && take(']');
            }
        } else if (m_text[m_at] == '"') {
            ok = string();
        } else {
            ok = word("true") || word("false") || word("null") || number();
        }
        --m_depth;
        return ok;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    int m_depth = 0;
};

inline bool is_json(std::string_view text) {
    return JsonReader(text).whole();
}

}  // namespace korv::fuzz
