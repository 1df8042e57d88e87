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
#include <string>
#include <string_view>

namespace korv {

struct System;

// Result of reading a number.
enum class ReadResult {
    ok,          // a number was read
    not_number,  // the run of characters is not a number (or does not fit 32 bits)
    end,         // the file ended before a number
};

// A text file held in memory, read by the system's rules.
class TextReader {
  public:
    // Reads the whole file; false when it cannot be opened or read.
    bool open(const std::string& path);
    // Takes the bytes of a file directly (tests, fuzzing, benchmarks).
    void open_bytes(std::string_view bytes);
    void close();
    bool is_open() const { return m_open; }

    // True when nothing is left before the end of the file (physical end or character 26).
    bool at_end() const { return m_pos >= m_data.size(); }

    // Skips codes 0 to 32, then reads one number.
    ReadResult read_number(int32_t& value);
    // The rest of the current line, at most max_chars characters of it; the line end and
    // the characters after max_chars are consumed. At the end of the file: empty.
    std::string read_line(std::size_t max_chars = std::string::npos);
    // The same, as a view into the file's bytes (valid until the next open or close).
    std::string_view read_line_view(std::size_t max_chars = std::string::npos);
    // Consumes the rest of the current line and its end.
    void skip_line();
    // The next character, or 26 at the end of the file (and on every later call).
    uint8_t get_char();

  private:
    void end_at_eof_mark();
    // The position of the first character above 32 from i on, or the size.
    std::size_t skip_blanks(std::size_t i) const;

    std::string m_data;  // the bytes up to the first character 26
    std::size_t m_pos = 0;
    bool m_open = false;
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

// Codes 0 to 32 stand between numbers.
inline bool text_blank(unsigned char c) {
    return c <= 32;
}

inline std::size_t TextReader::skip_blanks(std::size_t i) const {
    const char* const data = m_data.data();
    const std::size_t size = m_data.size();
    // Eight bytes at a time: a byte's top bit in the mask is set when the byte is above 32.
    constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    constexpr uint64_t add = 0x5F5F5F5F5F5F5F5FULL;  // 127 - 32
    constexpr uint64_t top = 0x8080808080808080ULL;
    while (i + 8 <= size) {
        uint64_t w;
        std::memcpy(&w, data + i, 8);
        const uint64_t above = (((w & low7) + add) | w) & top;
        if (above != 0) {
            if constexpr (std::endian::native == std::endian::little) {
                return i + static_cast<std::size_t>(std::countr_zero(above) / 8);
            } else {
                return i + static_cast<std::size_t>(std::countl_zero(above) / 8);
            }
        }
        i += 8;
    }
    while (i < size && text_blank(static_cast<unsigned char>(data[i]))) ++i;
    return i;
}

// Kept here so that the loaders' loops compile it in place.
inline ReadResult TextReader::read_number(int32_t& value) {
    const char* const data = m_data.data();
    const std::size_t size = m_data.size();
    // The usual case, blanks and one to three digits within the next eight bytes, without a
    // loop: found and converted eight and four bytes at a time.
    if (m_pos + 16 <= size) {
        constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
        constexpr uint64_t add = 0x5F5F5F5F5F5F5F5FULL;  // 127 - 32
        constexpr uint64_t top = 0x8080808080808080ULL;
        uint64_t w;
        std::memcpy(&w, data + m_pos, 8);
        if constexpr (std::endian::native == std::endian::little) {
            const uint64_t above = (((w & low7) + add) | w) & top;
            if (above != 0) {
                const unsigned s = static_cast<unsigned>(std::countr_zero(above)) >> 3;
                const uint64_t blanks = (~above & top) >> (8 * s);
                if (blanks != 0) {
                    const unsigned len = static_cast<unsigned>(std::countr_zero(blanks)) >> 3;
                    if (len <= 3) {
                        // The digits right-aligned in four bytes, '0' in front.
                        uint32_t x;
                        std::memcpy(&x, data + m_pos + s, 4);
                        const unsigned shift = 8 * (4 - len);
                        x = (x << shift) | (0x30303030u >> (32 - shift));
                        if ((x & 0xF0F0F0F0u) == 0x30303030u &&
                            ((x + 0x06060606u) & 0xF0F0F0F0u) == 0x30303030u) {
                            uint32_t d = x - 0x30303030u;
                            d = d * 10 + (d >> 8);  // bytes 0 and 2: the two pairs of digits
                            value = static_cast<int32_t>((d & 0xFF) * 100 + ((d >> 16) & 0xFF));
                            m_pos += s + len;
                            return ReadResult::ok;
                        }
                    }
                }
            }
        }
    }
    std::size_t i = skip_blanks(m_pos);
    if (i >= size) {
        m_pos = i;
        return ReadResult::end;
    }
    // The run of characters above 32 is the number's text; the whole run is consumed.
    bool negative = false;
    if (data[i] == '+' || data[i] == '-') {
        negative = data[i] == '-';
        ++i;
    }
    const std::size_t digits = i;
    uint64_t v = 0;
    bool ok = true;
    for (; i < size; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (text_blank(c)) break;
        const unsigned d = c - unsigned{'0'};
        if (d > 9) {
            ok = false;
        } else if (v <= uint64_t{INT32_MAX} + 1) {
            v = v * 10 + d;
        }
    }
    m_pos = i;
    if (!ok || i == digits) return ReadResult::not_number;
    if (v > uint64_t{INT32_MAX} + (negative ? 1 : 0)) return ReadResult::not_number;
    value = negative ? static_cast<int32_t>(-static_cast<int64_t>(v)) : static_cast<int32_t>(v);
    return ReadResult::ok;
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
