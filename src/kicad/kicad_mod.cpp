#include "kicad/kicad_mod.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/quote.h"

namespace korv {

namespace {

// Lists nest this deep at most; KiCad's own files stay below 10.
constexpr int kDeepest = 64;

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;

// The first byte from p on that is one of Cs, or end. Footprint files and the link file's
// copies of them are mostly bytes none of the readers and writers here look at one by one
// (coordinates, layer names), so they are passed over eight at a time: a word's bytes equal
// to C become zero after an exclusive or, and the lowest zero byte of a word is found
// exactly by the borrow of a subtraction (a false hit can only lie above a true one).
template <char... Cs>
const char* find_first(const char* p, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        while (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, sizeof word);
            uint64_t hits = 0;
            ((hits |= ((word ^ (kOnes * static_cast<unsigned char>(Cs))) - kOnes) &
                      ~(word ^ (kOnes * static_cast<unsigned char>(Cs))) & kHighs),
             ...);
            if (hits != 0) return p + (std::countr_zero(hits) >> 3);
            p += 8;
        }
    }
    for (; p < end; ++p) {
        if (((*p == Cs) || ...)) return p;
    }
    return end;
}

// How many bytes of a word of flags (high bits only) are flagged: the multiplication adds
// the flags, moved to the lowest bits, into the highest byte (popcount is a library call
// on the processors without its instruction).
constexpr int flags_in(uint64_t flags) {
    return static_cast<int>(((flags >> 7) * kOnes) >> 56);
}

// The bytes a block of the skipping of lists counts at a time.
constexpr std::ptrdiff_t kBlock = 32;
struct BlockCounts {
    int quotes;  // quotes and backslashes
    int opens;
    int closes;
};
// The brackets, quotes and backslashes of the kBlock bytes from p: a loop of a fixed length
// with sums only, which the compiler does many bytes at a time.
BlockCounts block_counts(const char* p) {
    unsigned char quotes = 0, opens = 0, closes = 0;  // at most kBlock each
    for (std::ptrdiff_t i = 0; i < kBlock; ++i) {
        quotes = static_cast<unsigned char>(quotes + ((p[i] == '"') | (p[i] == '\\')));
        opens = static_cast<unsigned char>(opens + (p[i] == '('));
        closes = static_cast<unsigned char>(closes + (p[i] == ')'));
    }
    return {quotes, opens, closes};
}

// Up to eight bytes from p as a word, the first in the lowest byte; zero past count.
uint64_t word_at(const char* p, std::size_t count) {
    uint64_t word = 0;
    if (std::endian::native == std::endian::little && count == 8) {
        std::memcpy(&word, p, 8);
    } else {
        for (std::size_t i = 0; i < count; ++i)
            word |= uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    }
    return word;
}

// The high bit of each byte of word that is zero, and no other bit, for a word whose bytes
// are all even: the borrow out of a zero byte then never makes the next byte look zero.
constexpr uint64_t zero_even_bytes(uint64_t word) {
    return (word - kOnes) & ~word & kHighs;
}

// A number as KiCad writes one: a decimal with an optional sign, point and exponent.
// The usual form (a sign, at most 15 digits, a point) is worked out here: its digits as a
// whole number are exact in a double, and so is the power of ten, so one division gives
// the correctly rounded value, the same that strtod gives. Every other form goes to strtod.
bool number_of(std::string_view atom, double& value) {
    if (atom.empty() || atom.size() > 64) return false;
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::size_t i = 0;
    const bool negative = atom[0] == '-';
    if (atom[0] == '-' || atom[0] == '+') ++i;
    uint64_t digits = 0;
    int count = 0;      // digits read
    int decimals = -1;  // digits after the point; -1: no point yet
    for (; i < atom.size(); ++i) {
        const char c = atom[i];
        if (c >= '0' && c <= '9') {
            digits = digits * 10 + static_cast<uint64_t>(c - '0');
            ++count;
            if (decimals >= 0) ++decimals;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            break;
        }
    }
    if (i == atom.size() && count > 0 && count <= 15) {
        const double whole = static_cast<double>(digits);
        const double v = decimals > 0 ? whole / kPowersOfTen[decimals] : whole;
        value = negative ? -v : v;
        return true;
    }
    char buf[72];
    atom.copy(buf, atom.size());
    buf[atom.size()] = '\0';
    char* end = nullptr;
    value = std::strtod(buf, &end);
    return end == buf + atom.size() && std::isfinite(value);
}

// The bytes an atom ends at: blanks and control bytes, brackets and a quote.
constexpr std::array<bool, 256> kEndsAtom = [] {
    std::array<bool, 256> ends{};
    for (int c = 0; c <= 32; ++c) ends[static_cast<std::size_t>(c)] = true;
    ends['('] = ends[')'] = ends['"'] = true;
    return ends;
}();

using Token = SexprCursor::Token;

// The footprint reader proper: one pass over the cursor's tokens.
class FootprintReader {
  public:
    explicit FootprintReader(std::string_view text) : m_text(text), m_cur(text) {}

    std::optional<KicadFootprint> read(std::string& error) {
        Token t = m_cur.next();
        if (t != Token::open) {
            error = t == Token::bad ? m_cur.error() : "it does not begin with a list";
            return std::nullopt;
        }
        t = m_cur.next();
        const std::string head(t == Token::atom ? m_cur.atom() : std::string_view());
        if (t == Token::atom && head != "footprint" && head != "module") {
            error = "it is not a footprint (its list is headed " + quoted_text(head) + ")";
            return std::nullopt;
        }
        if (t != Token::atom) {
            if (!rest_of_list(t, 1, error)) return std::nullopt;
            error = "it is not a footprint (its list is headed \"\")";
            return std::nullopt;
        }
        KicadFootprint fp;
        t = m_cur.next();
        bool named = false;
        if (t == Token::atom) {
            fp.name = std::string(m_cur.atom());
            named = true;
            t = m_cur.next();
        }
        for (;; t = m_cur.next()) {
            if (t == Token::close) break;
            if (!named && t != Token::end && t != Token::bad) {
                // The second item is a list: read on for a text that does not close first.
                if (!rest_of_list(t, 1, error)) return std::nullopt;
                error = "the footprint has no name";
                return std::nullopt;
            }
            if (t == Token::end) {
                error = "a list does not close before the end of the file";
                return std::nullopt;
            }
            if (t == Token::bad) {
                error = m_cur.error();
                return std::nullopt;
            }
            if (t == Token::atom) continue;
            // A list inside the footprint: a pad is read, any other is skipped.
            const std::size_t begin = m_cur.token_start();
            Token h = m_cur.next();
            if (h == Token::atom && m_cur.atom() == "pad" && !m_cur.quoted()) {
                KicadPad pad;
                pad.begin = begin;
                if (!read_pad(pad, fp.pads.size() + 1, error)) return std::nullopt;
                pad.end = m_cur.position();
                if (fp.pads.size() < KICAD_PADS_KEPT) {
                    fp.pads.push_back(std::move(pad));
                } else {
                    ++fp.pads_not_kept;
                }
                continue;
            }
            if (!rest_of_list(h, 2, error)) return std::nullopt;
        }
        if (!named) {
            error = "the footprint has no name";
            return std::nullopt;
        }
        // What follows the footprint's list is not read, as KiCad does not read it either.
        return fp;
    }

  private:
    // The rest of a list whose first token after "(" is t, depth lists deep.
    bool rest_of_list(Token t, int depth, std::string& error) {
        int open = 1;
        switch (t) {
            case Token::close:
                return true;
            case Token::open:
                if (depth + 1 > kDeepest) {
                    error = "lists nest deeper than " + std::to_string(kDeepest);
                    return false;
                }
                open = 2;
                break;
            case Token::end:
                error = "a list does not close before the end of the file";
                return false;
            case Token::bad:
                error = m_cur.error();
                return false;
            case Token::atom:
                break;
        }
        if (m_cur.skip_lists(open, kDeepest - depth + 1)) return true;
        error = m_cur.error();
        return false;
    }

    // The items of a pad after its head "pad".
    bool read_pad(KicadPad& pad, std::size_t index, std::string& error) {
        int atoms = 0;  // atoms read: the number, the kind and the shape are kept
        bool have_at = false, at_ok = false;
        bool list_first = false;  // a list where the number or the kind should be
        for (Token t = m_cur.next();; t = m_cur.next()) {
            if (t == Token::close) break;
            if (t == Token::end || t == Token::bad) {
                error = t == Token::bad ? m_cur.error()
                                        : "a list does not close before the end of the file";
                return false;
            }
            if (t == Token::atom) {
                if (atoms < 3)
                    (atoms == 0 ? pad.number : atoms == 1 ? pad.kind : pad.shape) = m_cur.atom();
                ++atoms;
                continue;
            }
            if (atoms < 2) list_first = true;
            const std::size_t begin = m_cur.token_start();
            Token h = m_cur.next();
            enum class Item { at, size, drill, other };
            Item item = Item::other;
            if (h == Token::atom) {
                const std::string_view name = m_cur.atom();
                item = name == "at"      ? Item::at
                       : name == "size"  ? Item::size
                       : name == "drill" ? Item::drill
                                         : Item::other;
            }
            if (item != Item::other) {
                // The first four atoms of the list; one that had escapes resolved is kept
                // here, as the cursor's copy of it lasts only until the next token.
                std::array<std::string_view, 4> values;
                std::array<std::string, 4> resolved;
                std::size_t count = 0;
                for (Token v = m_cur.next();; v = m_cur.next()) {
                    if (v == Token::close) break;
                    if (v == Token::atom) {
                        if (count < values.size()) {
                            values[count] = m_cur.atom();
                            if (!inside_text(values[count])) {
                                resolved[count] = values[count];
                                values[count] = resolved[count];
                            }
                            ++count;
                        }
                        continue;
                    }
                    if (v == Token::open) {
                        if (!rest_of_list(m_cur.next(), 4, error)) return false;
                        continue;
                    }
                    error = v == Token::bad ? m_cur.error()
                                            : "a list does not close before the end of the file";
                    return false;
                }
                if (item == Item::at && !have_at) {
                    have_at = true;
                    pad.at_begin = begin;
                    pad.at_end = m_cur.position();
                    at_ok = count >= 2 && number_of(values[0], pad.x_mm) &&
                            number_of(values[1], pad.y_mm);
                } else if (item == Item::size && count >= 2) {
                    if (!number_of(values[0], pad.width_mm)) pad.width_mm = 0;
                    if (!number_of(values[1], pad.height_mm)) pad.height_mm = 0;
                } else if (item == Item::drill && count > 0) {
                    const std::size_t i = values[0] == "oval" ? 1 : 0;
                    if (i >= count || !number_of(values[i], pad.drill_mm)) pad.drill_mm = 0;
                }
                continue;
            }
            if (!rest_of_list(h, 3, error)) return false;
        }
        auto where = [&] { return "pad " + std::to_string(index) + " of the file"; };
        if (atoms < 2 || list_first) {
            error = where() + " has no number or no kind";
            return false;
        }
        if (!at_ok) {
            error = where() + " (number " + quoted_text(pad.number) + ") has no position";
            return false;
        }
        return true;
    }

    // Whether an atom points into the text read (rather than at a resolved copy).
    bool inside_text(std::string_view atom) const {
        return atom.data() >= m_text.data() && atom.data() <= m_text.data() + m_text.size();
    }

    std::string_view m_text;
    SexprCursor m_cur;
};

}  // namespace

inline void SexprCursor::skip_blanks() {
    std::size_t pos = m_pos;  // in a local, so that the loop keeps it in a register
    const std::size_t size = m_text.size();
    while (pos < size && static_cast<unsigned char>(m_text[pos]) <= 32) ++pos;
    m_pos = pos;
}

SexprCursor::Token SexprCursor::next() {
    skip_blanks();
    m_start = m_pos;
    m_quoted = false;
    if (m_pos >= m_text.size()) return Token::end;
    const char c = m_text[m_pos];
    if (c == '(') {
        ++m_pos;
        return Token::open;
    }
    if (c == ')') {
        ++m_pos;
        return Token::close;
    }
    if (c == '"') {
        m_quoted = true;
        const std::size_t from = ++m_pos;
        // Most quoted texts hold no escape: the atom is then the text between the quotes.
        const char* const text_end = m_text.data() + m_text.size();
        const char* const stop = find_first<'"', '\\'>(m_text.data() + from, text_end);
        if (stop != text_end && *stop == '"') {
            const auto end = static_cast<std::size_t>(stop - m_text.data());
            m_atom = m_text.substr(from, end - from);
            m_pos = end + 1;
            return Token::atom;
        }
        return escaped_atom();
    }
    const std::size_t from = m_pos;
    std::size_t pos = m_pos;  // in a local, so that the loop keeps it in a register
    const std::size_t size = m_text.size();
    while (pos < size && !kEndsAtom[static_cast<unsigned char>(m_text[pos])]) ++pos;
    m_pos = pos;
    m_atom = m_text.substr(from, m_pos - from);
    return Token::atom;
}

SexprCursor::Token SexprCursor::escaped_atom() {
    m_unescaped.clear();
    for (;;) {
        if (m_pos >= m_text.size()) {
            m_error = "a quoted text does not end before the end of the file";
            return Token::bad;
        }
        char d = m_text[m_pos++];
        if (d == '"') break;
        if (d == '\\' && m_pos < m_text.size()) {
            d = m_text[m_pos++];
            if (d == 'n') d = '\n';
            if (d == 'r') d = '\r';
            if (d == 't') d = '\t';
        }
        m_unescaped += d;
    }
    m_atom = m_unescaped;
    return Token::atom;
}

bool SexprCursor::skip_lists(int open, int deepest) {
    // Only brackets, quotes and backslashes are looked at: the lists skipped are most of a
    // footprint (lines, texts, models), and their atoms are never read. A block of bytes
    // without quotes and backslashes (most of them) only changes the depth by its counts
    // of brackets, when it neither closes the last list nor nests too deep; the others are
    // taken eight bytes at a time, each byte's finding a flag in its high bit.
    const char* p = m_text.data() + m_pos;
    const char* const end = m_text.data() + m_text.size();
    int depth = open;
    bool in_quotes = false;  // p lies inside a quoted text
    bool escaped = false;    // the byte at p follows a backslash inside a quoted text
    enum class Step { on, closed, failed };
    // A bracket outside quoted texts at q.
    auto bracket = [&](const char* q) {
        if (*q == '(') {
            if (++depth <= deepest) return Step::on;
            m_error = "lists nest deeper than " + std::to_string(kDeepest);
            return Step::failed;
        }
        if (--depth != 0) return Step::on;
        m_pos = static_cast<std::size_t>(q + 1 - m_text.data());
        return Step::closed;
    };
    // Any byte at q, the slow way.
    auto byte = [&](const char* q) {
        const char c = *q;
        if (in_quotes) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_quotes = false;
            }
            return Step::on;
        }
        if (c == '"') in_quotes = true;
        return c == '(' || c == ')' ? bracket(q) : Step::on;
    };
    // The brackets of a word (flags) that holds no quoted text, p at its start.
    auto brackets_step = [&](uint64_t opens, uint64_t closes) {
        const int opened = flags_in(opens);
        const int closed = flags_in(closes);
        if (closed < depth && depth + opened <= deepest) {
            depth += opened - closed;
            return Step::on;
        }
        // The last list may close, or a list nest too deep, in this word: its brackets in
        // order.
        for (uint64_t flags = opens | closes; flags != 0; flags &= flags - 1) {
            const Step step = bracket(p + (std::countr_zero(flags) >> 3));
            if (step != Step::on) return step;
        }
        return Step::on;
    };
    // Eight bytes from p on, with no quote or backslash among them and none before them
    // open; p is then past them.
    auto plain_word_step = [&]() {
        const uint64_t word = word_at(p, 8);
        const uint64_t lowest = word << 7;
        const uint64_t brackets = zero_even_bytes((word | kOnes) ^ (kOnes * (')' | 1)));
        const Step step = brackets_step(brackets & ~lowest, brackets & lowest);
        p += 8;
        return step;
    };
    // Up to eight bytes from p on; p is then past them.
    auto word_step = [&]() {
        const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(end - p), 8);
        // Past the text the bytes are zero, which is none of those looked for.
        const uint64_t word = word_at(p, count);
        // Or-ing in each byte's lowest bit makes an even c and c + 1 the same, and every
        // byte odd: an exclusive or with c + 1 leaves zero bytes for both and even bytes
        // for the rest; the lowest bit then tells the two apart.
        const uint64_t pairs = word | kOnes;
        const uint64_t lowest = word << 7;  // each byte's lowest bit in its high bit
        const uint64_t brackets = zero_even_bytes(pairs ^ (kOnes * (')' | 1)));
        const uint64_t quotes = zero_even_bytes(pairs ^ (kOnes * ('"' | 1))) & ~lowest;
        const uint64_t backslashes = zero_even_bytes(pairs ^ (kOnes * ('\\' | 1))) & ~lowest;
        // Inside a quoted text (from its opening quote to the byte before its closing one):
        // an odd number of quotes up to the byte, and those before the word.
        uint64_t inside = quotes;
        inside ^= inside << 8;
        inside ^= inside << 16;
        inside ^= inside << 32;
        if (in_quotes) inside ^= kHighs;
        if (escaped || (backslashes & inside) != 0) {
            // A backslash inside a quoted text: this word the slow way (and the next one,
            // when the word ends with a backslash).
            const char* const stop = p + count;
            for (; p < stop; ++p) {
                const Step step = byte(p);
                if (step != Step::on) return step;
            }
            return Step::on;
        }
        in_quotes = (inside >> 63) != 0;
        const Step step = brackets_step(brackets & ~lowest & ~inside, brackets & lowest & ~inside);
        p += count;
        return step;
    };
    while (p < end) {
        if (!escaped && end - p >= kBlock) {
            const BlockCounts counts = block_counts(p);
            if (counts.quotes == 0 &&
                (in_quotes || (counts.closes < depth && depth + counts.opens <= deepest))) {
                // Inside a quoted text the block's brackets are text.
                if (!in_quotes) depth += counts.opens - counts.closes;
                p += kBlock;
                continue;
            }
            const bool plain = counts.quotes == 0 && !in_quotes;
            for (const char* const stop = p + kBlock; p < stop;) {
                const Step step = plain ? plain_word_step() : word_step();
                if (step != Step::on) return step == Step::closed;
            }
            continue;
        }
        const Step step = word_step();
        if (step != Step::on) return step == Step::closed;
    }
    m_error = in_quotes ? "a quoted text does not end before the end of the file"
                        : "a list does not close before the end of the file";
    return false;
}

bool SexprCursor::skip_list() {
    int open = 1;
    for (;;) {
        switch (next()) {
            case Token::open:
                ++open;
                break;
            case Token::close:
                if (--open == 0) return true;
                break;
            case Token::atom:
                break;
            case Token::end:
                m_error = "a list does not close before the end of the file";
                return false;
            case Token::bad:
                return false;
        }
    }
}

std::optional<KicadFootprint> read_kicad_footprint(std::string_view text, std::string& error) {
    return FootprintReader(text).read(error);
}

std::string quoted_text(std::string_view text) {
    // A text from outside may be as long as its file; a line shows its start.
    constexpr std::size_t kShown = 64;
    if (text.size() <= kShown) return quoted_in_marks(text);
    std::string out = quoted_in_marks(text.substr(0, kShown));
    out.insert(out.size() - 1, "...");
    return out;
}

std::string mm_text(double mm) {
    const double micro = std::round(mm * 1e6);
    if (std::fabs(micro) < 1e15) {
        // Below a billion millimetres the double nearest to micro / 1e6 lies far closer to
        // it than half a millionth, so printing it with six decimals gives the digits of
        // micro: they are written directly.
        auto n = static_cast<int64_t>(micro);
        if (n == 0) return "0";
        char buf[32];
        char* p = buf + sizeof buf;
        const bool negative = n < 0;
        uint64_t u = negative ? static_cast<uint64_t>(-n) : static_cast<uint64_t>(n);
        uint64_t fraction = u % 1000000;
        u /= 1000000;
        if (fraction != 0) {
            int digits = 6;
            while (fraction % 10 == 0) {
                fraction /= 10;
                --digits;
            }
            for (; digits > 0; --digits) {
                *--p = static_cast<char>('0' + fraction % 10);
                fraction /= 10;
            }
            *--p = '.';
        }
        do {
            *--p = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u != 0);
        if (negative) *--p = '-';
        return std::string(p, static_cast<std::size_t>(buf + sizeof buf - p));
    }
    double rounded = micro / 1e6;
    if (rounded == 0) rounded = 0;  // no "-0"
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.6f", rounded);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

void append_sexpr_quoted(std::string& out, std::string_view s) {
    out.reserve(out.size() + s.size() + s.size() / 16 + 2);
    out += '"';
    // Runs without a byte to escape are copied whole.
    const char* from = s.data();
    const char* const end = s.data() + s.size();
    for (const char* p = from; (p = find_first<'"', '\\', '\n', '\r', '\t'>(p, end)) < end; ++p) {
        const char c = *p;
        const char* escaped = c == '"'    ? "\\\""
                              : c == '\\' ? "\\\\"
                              : c == '\n' ? "\\n"
                              : c == '\r' ? "\\r"
                                          : "\\t";
        out.append(from, static_cast<std::size_t>(p - from));
        out += escaped;
        from = p + 1;
    }
    out.append(from, static_cast<std::size_t>(end - from));
    out += '"';
}

std::string sexpr_quoted(std::string_view s) {
    std::string out;
    append_sexpr_quoted(out, s);
    return out;
}

}  // namespace korv
