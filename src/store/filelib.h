// Text files of the data stores: one reader and one writer that behave as the text files
// of the old machine did, and the file routines the loaders and savers share.
//
// Reading: a line ends with CR LF, a lone LF or a lone CR; the last line needs no end;
// a character 26 ends the file. Numbers follow the system's rule: blanks, TABs, line ends
// and every other code 0 to 32 before a number are skipped, and the number is the next run
// of codes above 32, an optional sign and decimal digits.
// Writing: every line ends with CR LF. A file is replaced by writing a temporary file in
// the same folder, flushing it to disk and renaming it over the old one, so a failure
// never leaves a half-written file behind.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korv {

struct System;

// Result of reading a number.
enum class ReadResult {
    ok,          // a number was read
    not_number,  // the run of characters is not a number (or does not fit 32 bits)
    end,         // the file ended before a number
};

namespace text_scan {
// The blanks a reader that holds no file reads.
alignas(64) inline constexpr unsigned char kNoBytes[256] = {};
}  // namespace text_scan

// A text file held in memory, read by the system's rules.
//
// The bytes lie in one buffer with blanks (code 0) before and after them, so that the
// scanners read whole words, and the bytes just before a position, without testing the
// ends of the buffer. Everything from the end on (the physical end or the first character
// 26) reads as code 0.
class TextReader {
  public:
    // Reads the whole file; false when it cannot be opened or read.
    bool open(const std::string& path);
    // Opens the data file of the current directory that find_data_file names: the exact
    // name when it opens, otherwise the name that differs only in case.
    bool open_data_file(const std::string& name);
    // Takes the bytes of a file directly (tests, fuzzing, benchmarks).
    void open_bytes(std::string_view bytes);
    void close();
    bool is_open() const { return m_open; }

    // True when nothing is left before the end of the file (physical end or character 26).
    bool at_end() const { return m_pos >= m_size; }

    // Skips codes 0 to 32, then reads one number.
    ReadResult read_number(int32_t& value);
    // Reads count numbers as count calls of read_number do and stores the low byte of each
    // in out[0] to out[count - 1]. Stops at the first that is not ok and returns its result;
    // the bytes of the numbers before it are stored, the rest of out[0] to out[count - 1]
    // may be changed. Nothing past out[count - 1] is written.
    ReadResult read_low_bytes(uint8_t* out, std::size_t count);
    // The rest of the current line, at most max_chars characters of it; the line end and
    // the characters after max_chars are consumed. At the end of the file: empty.
    std::string read_line(std::size_t max_chars = std::string::npos);
    // The same, as a view into the file's bytes (valid until the next open or close).
    std::string_view read_line_view(std::size_t max_chars = std::string::npos);
    // When the current line holds count numbers before its end (each a run of characters
    // above 32 that read_number reads as ok), reads them into values, consumes the line
    // with its end and gives the rest of the line after the last number. Otherwise false
    // and nothing is consumed: read_number then crosses the line end, or fails.
    template <int Count>
    bool read_line_numbers(int32_t (&values)[Count], std::string_view& rest);
    // A line of the usual form for read_number_lines: its two numbers and its text, the
    // rest of the line after them from its first character that is neither a blank nor a
    // TAB (text_of() gives it).
    struct NumberLine {
        int32_t values[2];
        std::size_t text;
        std::size_t text_size;
    };
    // Reads up to max lines of the usual form (two numbers on the line itself, then any
    // text) into out, as max calls of read_line_numbers do; stops before the first line of
    // another form and returns the number of lines read.
    std::size_t read_number_lines(NumberLine* out, std::size_t max);
    std::string_view text_of(const NumberLine& line) const {
        return std::string_view(reinterpret_cast<const char*>(m_data) + line.text, line.text_size);
    }
    // The usual entry of a numbered list: a line whose first run is a number (the rest of
    // the line is skipped) and the line after it, of which at most max_chars characters are
    // given; both are consumed. Otherwise (the number not on its line or no number, or no
    // line after it) false and nothing is consumed.
    bool read_numbered_line(int32_t& value, std::string_view& text, std::size_t max_chars);
    // The ways of reading short numbers 64 bytes at a time in read_low_bytes. A reader takes
    // the fastest the processor has; tests choose each that it has in turn.
    enum class Kernel { portable, avx2, avx512 };
    static bool kernel_supported(Kernel kernel);
    static Kernel best_kernel();
    // Takes kernel when the processor has it, otherwise the portable one.
    void use_kernel(Kernel kernel);
    // The views the reader gives lie in its buffer, which can be read this many bytes past
    // their end (what lies there is not part of the view).
    static constexpr std::size_t kReadPast = 64;
    // The position of the next character; seek goes back to a position read before.
    std::size_t position() const { return m_pos; }
    void seek(std::size_t pos) { m_pos = pos < m_size ? pos : m_size; }
    // Consumes the rest of the current line and its end.
    void skip_line();
    // The next character, or 26 at the end of the file (and on every later call).
    uint8_t get_char();

  private:
    // Blanks kept before and after the bytes.
    static constexpr std::size_t kFront = 64;
    static constexpr std::size_t kBack = 128;

    // Room for size bytes (and the blanks around them), keeping the first keep bytes.
    void reserve(std::size_t size, std::size_t keep);
    // The bytes end at size or at the first character 26 before it.
    void set_end(std::size_t size);
    // The position of the first character above 32 from i on, or the size.
    std::size_t skip_blanks(std::size_t i) const;
    // The position of the first CR or LF from i on, or the size.
    std::size_t line_end(std::size_t i) const;
    // read_numbered_line for any entry, by the reader's other calls.
    bool read_numbered_line_slow(int32_t& value, std::string_view& text, std::size_t max_chars);
    // read_line_numbers for any line, a run at a time.
    bool read_line_numbers_slow(int32_t* values, int count, std::string_view& rest);
    // Numbers of at most three digits without sign, the usual ones of a unit file, read a
    // block of 64 bytes at a time into out; stops before any other kind of number.
    std::size_t take_short_numbers(uint8_t* out, std::size_t count);

    std::unique_ptr<unsigned char[]> m_buf;
    std::size_t m_cap = 0;                                       // bytes of m_buf
    const unsigned char* m_data = text_scan::kNoBytes + kFront;  // the first byte of the file
    std::size_t m_size = 0;                                      // bytes before the end
    std::size_t m_pos = 0;
    bool m_open = false;
    Kernel m_kernel = best_kernel();
};

// A text file built in memory and put in place by replace-by-rename on commit().
class TextWriter {
  public:
    // Starts a new file that will replace (or create) path; nothing is touched on disk yet.
    void open(const std::string& path);
    bool is_open() const { return m_open; }

    void write_text(std::string_view text);
    // The number right-aligned in a field of width characters (never cut).
    void write_int(int64_t value, int width);
    void end_line() { m_data += "\r\n"; }

    // Writes the temporary file, flushes it to disk, renames it over the old file.
    // False when any step failed: the old file is then whole and the temporary removed.
    bool commit();
    // Drops the file without touching the disk.
    void discard();

    const std::string& bytes() const { return m_data; }

  private:
    std::string m_path;
    std::string m_data;
    bool m_open = false;
};

// Writes bytes to path by replace-by-rename; false (old file whole) on any failure.
bool replace_file(const std::string& path, std::string_view bytes);

// The name under which a data file of the current directory is used: the exact name when
// that file exists, otherwise a name of the directory that differs only in case (the
// first in byte order when there are several), otherwise the exact name.
std::string find_data_file(const std::string& name);

namespace text_scan {

// Words of eight bytes: a byte's top bit in a mask stands for the byte.
constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
constexpr uint64_t kTop = 0x8080808080808080ULL;
constexpr uint64_t kOnes = 0x0101010101010101ULL;

inline uint64_t load8(const unsigned char* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}
// Top bits of the bytes above 32.
inline uint64_t above_32(uint64_t w) {
    return (((w & kLow7) + 0x5F5F5F5F5F5F5F5FULL) | w) & kTop;
}
// The index of the first byte (in memory order) whose top bit is set in a non-zero mask.
inline unsigned first_byte(uint64_t mask) {
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<unsigned>(std::countr_zero(mask)) >> 3;
    } else {
        return static_cast<unsigned>(std::countl_zero(mask)) >> 3;
    }
}

}  // namespace text_scan

// Codes 0 to 32 stand between numbers.
inline bool text_blank(unsigned char c) {
    return c <= 32;
}

inline std::size_t TextReader::skip_blanks(std::size_t i) const {
    // The bytes after the end are 0, so a word that reaches past it finds nothing there.
    while (i < m_size) {
        const uint64_t above = text_scan::above_32(text_scan::load8(m_data + i));
        if (above != 0) return i + text_scan::first_byte(above);
        i += 8;
    }
    return m_size;
}

namespace text_scan {

// The number whose text (the run of characters above 32) starts at data[i], a character
// above 32: an optional sign and decimal digits that fit 32 bits. end is set to the
// position after the run (the whole run is consumed); value only when the result is ok.
// The run must end before the bytes of the buffer do (a byte of 32 or less after it).
inline ReadResult number_at(const unsigned char* data, std::size_t i, std::size_t& end,
                            int32_t& value) {
    const bool negative = data[i] == '-';
    const std::size_t digits = i + ((negative || data[i] == '+') ? 1 : 0);
    if constexpr (std::endian::native == std::endian::little) {
        // The usual case: the run ends within the next eight bytes. Up to seven digits are
        // tested and converted together, right-aligned in a word with '0' in front.
        const uint64_t w = load8(data + digits);
        const uint64_t blanks = ~above_32(w) & kTop;
        if (blanks != 0) {
            const unsigned len = first_byte(blanks);
            if (len == 0) {  // a sign alone
                end = digits;
                return ReadResult::not_number;
            }
            const unsigned shift = 8 * (8 - len);
            const uint64_t x = (w << shift) | (0x3030303030303030ULL >> (64 - shift));
            if ((x & 0xF0F0F0F0F0F0F0F0ULL) == 0x3030303030303030ULL &&
                ((x + 0x0606060606060606ULL) & 0xF0F0F0F0F0F0F0F0ULL) == 0x3030303030303030ULL) {
                uint64_t d = x - 0x3030303030303030ULL;
                d = d * 10 + (d >> 8);  // pairs of digits in bytes 0, 2, 4 and 6
                d = ((d & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32)) +
                     ((d >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32))) >>
                    32;
                const auto v = static_cast<int32_t>(d);
                value = negative ? -v : v;
                end = digits + len;
                return ReadResult::ok;
            }
        }
    }
    // Any other run: eight characters or more, or not all digits.
    std::size_t k = digits;
    uint64_t v = 0;
    bool ok = true;
    for (;; ++k) {
        const unsigned c = data[k];
        if (c <= 32) break;
        const unsigned d = c - unsigned{'0'};
        if (d > 9) {
            ok = false;
        } else if (v <= uint64_t{INT32_MAX} + 1) {
            v = v * 10 + d;
        }
    }
    end = k;
    if (!ok || k == digits) return ReadResult::not_number;
    if (v > uint64_t{INT32_MAX} + (negative ? 1 : 0)) return ReadResult::not_number;
    value = negative ? static_cast<int32_t>(-static_cast<int64_t>(v)) : static_cast<int32_t>(v);
    return ReadResult::ok;
}

// The next number on a line that read_line_view gave whole, from its character i on: true
// (i after the number) when the line holds a run of characters above 32 there and the run
// is a number. False when the line has no more runs or the run is no number: read_number
// then crosses the line end, or fails, and the caller reads the text that way.
inline bool line_number(std::string_view line, std::size_t& i, int32_t& value) {
    // The bytes after a line are its end and what follows in the reader's buffer, so whole
    // words can be read past it; only what lies on the line counts.
    const auto* const p = reinterpret_cast<const unsigned char*>(line.data());
    std::size_t k = i;
    for (;;) {
        if (k >= line.size()) return false;
        const uint64_t above = above_32(load8(p + k));
        if (above != 0) {
            k += first_byte(above);
            break;
        }
        k += 8;
    }
    if (k >= line.size()) return false;
    std::size_t end = 0;
    if (number_at(p, k, end, value) != ReadResult::ok) return false;
    i = end;
    return true;
}

// The value of a run of len characters at t (all above 32) when it is one to seven digits,
// with or without a sign; false for any other run (read_number decides on those). The run
// lies in a reader's buffer: the three bytes before it can be read.
inline bool short_run_value(const unsigned char* t, std::size_t len, int32_t& value) {
    if constexpr (std::endian::native != std::endian::little) {
        return false;
    } else {
        if (len <= 4) {
            // The usual number: up to four digits, right-aligned in the four bytes that end
            // with the run; the bytes before the run are taken as '0'.
            uint32_t w;
            std::memcpy(&w, t + len - 4, 4);
            const uint32_t keep = ~uint32_t{0} << (32 - 8 * len);
            const uint32_t x = (w & keep) | (0x30303030u & ~keep);
            if ((x & 0xF0F0F0F0u) == 0x30303030u &&
                ((x + 0x06060606u) & 0xF0F0F0F0u) == 0x30303030u) {
                uint32_t d = x - 0x30303030u;
                d = d * 10 + (d >> 8);  // pairs of digits in bytes 0 and 2
                value = static_cast<int32_t>((d & 0xFF) * 100 + ((d >> 16) & 0xFF));
                return true;
            }
        }
        const bool negative = t[0] == '-';
        const std::size_t sign = (negative || t[0] == '+') ? 1 : 0;
        const std::size_t digits = len - sign;
        if (digits - 1 > 6) return false;
        uint32_t v = 0;
        if (digits <= 4) {
            // Right-aligned in four bytes, '0' in front.
            uint32_t w;
            std::memcpy(&w, t + sign, 4);
            const auto shift = static_cast<unsigned>(8 * (4 - digits));
            const uint32_t x = (w << shift) | static_cast<uint32_t>(0x30303030ULL >> (32 - shift));
            if ((x & 0xF0F0F0F0u) != 0x30303030u ||
                ((x + 0x06060606u) & 0xF0F0F0F0u) != 0x30303030u) {
                return false;
            }
            uint32_t d = x - 0x30303030u;
            d = d * 10 + (d >> 8);  // pairs of digits in bytes 0 and 2
            v = (d & 0xFF) * 100 + ((d >> 16) & 0xFF);
        } else {
            const auto shift = static_cast<unsigned>(8 * (8 - digits));
            const uint64_t x = (load8(t + sign) << shift) | (0x3030303030303030ULL >> (64 - shift));
            if ((x & 0xF0F0F0F0F0F0F0F0ULL) != 0x3030303030303030ULL ||
                ((x + 0x0606060606060606ULL) & 0xF0F0F0F0F0F0F0F0ULL) != 0x3030303030303030ULL) {
                return false;
            }
            uint64_t d = x - 0x3030303030303030ULL;
            d = d * 10 + (d >> 8);  // pairs of digits in bytes 0, 2, 4 and 6
            d = ((d & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32)) +
                 ((d >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32))) >>
                32;
            v = static_cast<uint32_t>(d);
        }
        value = negative ? -static_cast<int32_t>(v) : static_cast<int32_t>(v);
        return true;
    }
}

}  // namespace text_scan

// Kept here so that the loaders' loops compile it in place.
inline ReadResult TextReader::read_number(int32_t& value) {
    const std::size_t i = skip_blanks(m_pos);
    if (i >= m_size) {
        m_pos = m_size;
        return ReadResult::end;
    }
    // The bytes after the end are 0, so the run ends there at the latest.
    return text_scan::number_at(m_data, i, m_pos, value);
}

template <int Count>
inline bool TextReader::read_line_numbers(int32_t (&values)[Count], std::string_view& rest) {
#if defined(__SSE2__)
    // The usual line, up to 47 characters: its end and its runs found from byte masks of
    // the first 16 (or 48) bytes.
    const std::size_t start = m_pos;
    const std::size_t left = m_size - start;
    const unsigned char* const p = m_data + start;
    uint64_t ends = 0;
    uint64_t above = 0;
    std::size_t window = 0;
    do {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + window));
        const __m128i end = _mm_or_si128(_mm_cmpeq_epi8(c, _mm_set1_epi8('\r')),
                                         _mm_cmpeq_epi8(c, _mm_set1_epi8('\n')));
        const __m128i a = _mm_cmpgt_epi8(_mm_xor_si128(c, _mm_set1_epi8(static_cast<char>(0x80))),
                                         _mm_set1_epi8(static_cast<char>(32 ^ 0x80)));
        ends |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(end))} << window;
        above |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(a))} << window;
        window += 16;
    } while (ends == 0 && window < 48 && left > window);
    // The bytes after the end are 0: neither a line end nor above 32.
    if (ends != 0 || left <= window) {
        const std::size_t len =
            std::min(ends != 0 ? static_cast<std::size_t>(std::countr_zero(ends)) : window, left);
        above &= (uint64_t{1} << len) - 1;
        std::size_t i = 0;
        bool usual = true;
        for (int k = 0; k < Count && usual; ++k) {
            const uint64_t from = above & (~uint64_t{0} << i);
            const auto s = static_cast<std::size_t>(std::countr_zero(from | (uint64_t{1} << 63)));
            const auto e = static_cast<std::size_t>(std::countr_zero(~above & (~uint64_t{0} << s)));
            usual = from != 0 && text_scan::short_run_value(p + s, e - s, values[k]);
            i = e;
        }
        if (usual) {
            rest = std::string_view(reinterpret_cast<const char*>(p) + i, len - i);
            // The line end: CR LF, a lone CR or a lone LF (none at the end of the file).
            m_pos =
                start + len + (len < left ? 1 + (p[len] == '\r' && p[len + 1] == '\n' ? 1 : 0) : 0);
            return true;
        }
    }
#endif
    return read_line_numbers_slow(values, Count, rest);
}

inline bool TextReader::read_numbered_line(int32_t& value, std::string_view& text,
                                           std::size_t max_chars) {
#if defined(__SSE2__)
    // Both lines within 32 bytes: their ends and the number's run from the byte masks.
    const std::size_t left = m_size - m_pos;
    const unsigned char* const p = m_data + m_pos;
    uint32_t crs = 0;
    uint32_t lfs = 0;
    uint32_t above = 0;
    for (int q = 0; q < 2; ++q) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * q));
        const auto bits = [](__m128i m) {
            return static_cast<uint32_t>(static_cast<uint16_t>(_mm_movemask_epi8(m)));
        };
        crs |= bits(_mm_cmpeq_epi8(c, _mm_set1_epi8('\r'))) << (16 * q);
        lfs |= bits(_mm_cmpeq_epi8(c, _mm_set1_epi8('\n'))) << (16 * q);
        above |= bits(_mm_cmpgt_epi8(_mm_xor_si128(c, _mm_set1_epi8(static_cast<char>(0x80))),
                                     _mm_set1_epi8(static_cast<char>(32 ^ 0x80))))
                 << (16 * q);
    }
    const uint32_t ends = crs | lfs;
    // The bytes after the end are 0, so every line end found lies before it.
    const auto first_end = static_cast<unsigned>(std::countr_zero(ends));
    if (first_end < 31) {
        const uint32_t on_line = above & ((uint32_t{1} << first_end) - 1);
        const auto s = static_cast<unsigned>(std::countr_zero(on_line | (uint32_t{1} << 31)));
        const auto e = static_cast<unsigned>(std::countr_zero(~above & (~uint32_t{0} << s)));
        const unsigned next = first_end + 1 + ((crs >> first_end) & (lfs >> (first_end + 1)) & 1);
        int32_t v = 0;
        if (on_line != 0 && next < left && text_scan::short_run_value(p + s, e - s, v)) {
            const uint32_t later = ends & ~((uint32_t{2} << (next - 1)) - 1);
            if (later != 0 || left <= 32) {
                const std::size_t end =
                    later != 0 ? static_cast<std::size_t>(std::countr_zero(later)) : left;
                text = std::string_view(reinterpret_cast<const char*>(p) + next,
                                        std::min(end - next, max_chars));
                std::size_t after = end;
                if (after < left) after += (p[end] == '\r' && p[end + 1] == '\n') ? 2 : 1;
                m_pos += after;
                value = v;
                return true;
            }
        }
    }
#endif
    return read_numbered_line_slow(value, text, max_chars);
}

class FILELIB {
  public:
    explicit FILELIB(System& sys) : m_sys(sys) {}

    // Opens FNAME for reading as SOURCE; true when the open succeeded.
    bool OPENREAD(const std::string& FNAME);
    // Starts FNAME for writing as DEST; the old file is replaced only by close_write().
    bool OPENWRITE(const std::string& FNAME);
    // Called after a failed open or read; does nothing, nothing is shown.
    void FILERROR() {}

    void close_read() { m_source.close(); }
    // Puts DEST in place; false when it could not be written whole.
    bool close_write() { return m_dest.commit(); }

    TextReader& SOURCE() { return m_source; }
    TextWriter& DEST() { return m_dest; }

  private:
    [[maybe_unused]] System& m_sys;
    TextReader m_source;
    TextWriter m_dest;
};

}  // namespace korv
