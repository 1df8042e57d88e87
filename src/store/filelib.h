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

#include <cstddef>
#include <cstdint>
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
    // Consumes the rest of the current line and its end.
    void skip_line();
    // The next character, or 26 at the end of the file (and on every later call).
    uint8_t get_char();

  private:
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
