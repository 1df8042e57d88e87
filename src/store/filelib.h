// Text files of the data stores: a reader and a writer that behave as the text files of the
// old machine did, and the two helpers that put a data file in place and find its name.
//
// Reading (TextReader):
// - A file is read whole into memory when it is opened. A character 26 ends it: nothing
//   from the first one on is ever seen, as if the file ended there.
// - A line ends with CR LF, a lone LF or a lone CR; the last line needs no end.
// - A number: every code 0 to 32 before it (blanks, TABs, line ends, other control codes)
//   is skipped; the number is the following run of codes above 32, which must be an
//   optional sign and at least one decimal digit, and fit 32 bits. Any other run is no
//   number; it is consumed all the same.
// - Past the end a line is empty and a character is 26.
// Writing (TextWriter): every line ends with CR LF. A file is replaced by writing a
// temporary file in the same folder, flushing it to disk and renaming it over the old one,
// so a failure never leaves a half-written file behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korv {

// Result of reading a number.
enum class ReadResult {
    ok,          // a number was read
    not_number,  // the run of characters is not a number (or does not fit 32 bits)
    end,         // the file ended before a number
};

// A text file held in memory, read by the rules above.
class TextReader {
  public:
    // Reads the whole file; false when it cannot be opened or read, or is a folder.
    bool open(const std::string& path);
    // Opens the data file of the current directory that find_data_file names: the exact
    // name when it opens, otherwise the name that differs only in case.
    bool open_data_file(const std::string& name);
    // Takes the bytes of a file directly (tests, fuzzing, benchmarks).
    void open_bytes(std::string_view bytes);
    void close();

    // True when nothing is left before the end of the file.
    bool at_end() const { return m_pos >= m_bytes.size(); }
    // How many bytes of the file have been consumed (to tell where in the file a read was).
    std::size_t offset() const { return m_pos; }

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

    std::string m_bytes;  // the file up to its end
    std::size_t m_pos = 0;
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

// Writes bytes to path by replace-by-rename; false (old file whole) on any failure.
bool replace_file(const std::string& path, std::string_view bytes);

// The name under which a data file of the current directory is used: the exact name when
// that file exists, otherwise a name of the directory that differs only in case (the
// first in byte order when there are several), otherwise the exact name.
std::string find_data_file(const std::string& name);

}  // namespace korv
