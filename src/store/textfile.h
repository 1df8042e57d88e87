// Text files of the data stores: a reader and a writer that behave as the text files of the
// old machine did, on the careful reading of a whole file (base/careful_read.h) that every
// data file and error list goes through.
//
// Reading (read_regular_file, TextReader):
// - Only a regular file is read, and only up to a bound that suits what it holds; anything
//   else (a FIFO, a device, a folder, a file past the bound) is refused before a byte of it
//   is taken in, with the reason, and a shortage of memory is a failed open, never the end
//   of the program. Opening never waits.
// - A file is read whole into memory when it is opened. A character 26 ends it: nothing
//   from the first one on is ever seen, as if the file ended there.
// - A line ends with CR LF, a lone LF or a lone CR; the last line needs no end. The reader
//   counts the lines it passes, so a loader can say on which line it stopped.
// - A number: every code 0 to 32 before it (blanks, TABs, line ends, other control codes)
//   is skipped; the number is the following run of codes above 32, which must be an
//   optional sign and at least one decimal digit, and fit 32 bits. Any other run is no
//   number; it is consumed all the same.
// - Past the end a line is empty and a character is 26.
// Writing (TextWriter): every line ends with CR LF; the file is put in place by
// replace_file (store/disk_copy.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/careful_read.h"

namespace korv {

// The largest data file read (tezo.sys, tezo.lib, tezo.unt, tezo.nam). The largest file the
// family writes is the unit file with its 32,767 bytes of records, some 135 KB of text; the
// bound leaves room for files padded by hand and keeps a runaway file out of memory.
constexpr std::size_t DATA_FILE_MAX = std::size_t{4} << 20;
// The largest error list read. Lists of the family's checkers hold a line per fault and
// stay far below this.
constexpr std::size_t ERROR_LIST_MAX = std::size_t{16} << 20;

// A 64-bit fingerprint of a file's bytes, to tell within one run whether a file changed.
uint64_t fingerprint_of(std::string_view bytes);

// Result of reading a number.
enum class ReadResult {
    ok,          // a number was read
    not_number,  // the run of characters is not a number (or does not fit 32 bits)
    end,         // the file ended before a number
};

// A text file held in memory, read by the rules above.
class TextReader {
  public:
    // Reads the whole file by read_regular_file, at most max_bytes of it; false when it is
    // refused or cannot be read (refusal() says why).
    bool open(const std::string& path, std::size_t max_bytes = DATA_FILE_MAX);
    // The same for path relative to the open folder descriptor folder.
    bool open_in(int folder, const std::string& path, std::size_t max_bytes = DATA_FILE_MAX);
    // Takes the bytes of a file directly (tests, fuzzing, benchmarks).
    void open_bytes(std::string_view bytes);
    void close();
    // Why the last open failed.
    const FileRefusal& refusal() const { return m_refusal; }

    // True when nothing is left before the end of the file.
    bool at_end() const { return m_pos >= m_bytes.size(); }
    // How far reading has come, and where the file (up to its character 26) ends.
    std::size_t position() const { return m_pos; }
    std::size_t size() const { return m_bytes.size(); }
    // The fingerprint of every byte of the file that open read (a character 26 and what
    // follows it included).
    uint64_t fingerprint() const { return m_fingerprint; }

    // The line (from 1) on which reading stands.
    int line() const { return m_line; }
    // The last line that holds a character (1 for an empty file): where a file that ends
    // too early ends.
    int last_line() const;
    // The line on which the run of the last read_number began, and the run itself.
    int number_line() const { return m_number_line; }
    std::string_view number_text() const;
    // The lines from here to the end that hold more than codes 0 to 32: how many, and the
    // first of them (0 when none).
    int lines_with_text_ahead(int& first_line) const;

    // Skips codes 0 to 32, then reads one number. value is set only when the result is ok.
    ReadResult read_number(int32_t& value);
    // The rest of the current line, at most max_chars characters of it; the line end and
    // the characters after max_chars are consumed. At the end of the file: empty.
    std::string read_line(std::size_t max_chars = std::string::npos);
    // Consumes the rest of the current line and its end.
    void skip_line();
    // The next character, or 26 at the end of the file (and on every later call).
    uint8_t get_char();

  private:
    // The position of the end of the current line (its CR or LF, or the end of the file).
    std::size_t line_end() const;
    // Moves past the line end at i.
    void pass_line_end(std::size_t i);
    // Moves to position to, counting the line ends passed.
    void move_to(std::size_t to);
    // True when the byte at i starts a new line after it: a CR, or an LF not after a CR.
    bool ends_line(std::size_t i) const;

    std::string m_bytes;  // the file up to its end
    std::size_t m_pos = 0;
    int m_line = 1;
    int m_number_line = 1;
    std::size_t m_number_start = 0;  // the run of the last read_number
    std::size_t m_number_end = 0;
    uint64_t m_fingerprint = 0;
    FileRefusal m_refusal;
};

// A text file built in memory and put in place by replace_file on commit().
class TextWriter {
  public:
    // Starts a new file that will replace (or create) path; nothing is touched on disk yet.
    void open(const std::string& path);

    void write_text(std::string_view text);
    // The number right-aligned in a field of width characters (never cut).
    void write_int(int64_t value, int width);
    void end_line() { m_data += "\r\n"; }

    // Writes the file by replace_file; false when it could not be written whole.
    bool commit();
    // Drops the file without touching the disk.
    void discard();

    const std::string& bytes() const { return m_data; }

  private:
    std::string m_path;
    std::string m_data;
    bool m_open = false;
};

}  // namespace korv
