// Text files of the data stores: a reader and a writer that behave as the text files of the
// old machine did, and the helpers that put a data file in place and find its name.
//
// Reading (TextReader):
// - Only a regular file is read, and only up to a bound that suits what it holds; anything
//   else (a FIFO, a device, a folder, a file past the bound) is refused before a byte of it
//   is taken in, and a shortage of memory is a failed open, never the end of the program.
// - A file is read whole into memory when it is opened. A character 26 ends it: nothing
//   from the first one on is ever seen, as if the file ended there.
// - A line ends with CR LF, a lone LF or a lone CR; the last line needs no end.
// - A number: every code 0 to 32 before it (blanks, TABs, line ends, other control codes)
//   is skipped; the number is the following run of codes above 32, which must be an
//   optional sign and at least one decimal digit, and fit 32 bits. Any other run is no
//   number; it is consumed all the same.
// - Past the end a line is empty and a character is 26.
// Writing (TextWriter, replace_files): every line ends with CR LF. A file is replaced so
// that a failure at any point leaves its old bytes readable (see replace_files).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korv {

// The largest data file read (tezo.sys, tezo.lib, tezo.unt, tezo.nam). The largest file the
// family writes is the unit file with its 32,767 bytes of records, some 135 KB of text; the
// bound leaves room for files padded by hand and keeps a runaway file out of memory.
constexpr std::size_t DATA_FILE_MAX = std::size_t{4} << 20;
// The largest error list read. Lists of the family's checkers hold a line per fault and
// stay far below this.
constexpr std::size_t ERROR_LIST_MAX = std::size_t{16} << 20;

// Reads the whole regular file path into bytes when it holds at most max_bytes; false (and
// bytes empty) when it cannot be opened, is not a regular file, is bigger, cannot be read
// or does not fit into memory. Opening never waits (a FIFO is refused at once).
bool read_regular_file(const std::string& path, std::size_t max_bytes, std::string& bytes);

// A 64-bit fingerprint of a file's bytes, to tell within one run whether a file changed.
uint64_t fingerprint_of(std::string_view bytes);

// What a store last saw of its data file on disk: the bytes it loaded or saved.
class DiskCopy {
  public:
    void seen(std::string_view bytes) {
        m_known = true;
        m_fingerprint = fingerprint_of(bytes);
    }
    void seen_fingerprint(uint64_t fingerprint) {
        m_known = true;
        m_fingerprint = fingerprint;
    }
    // True when the regular file path now holds other bytes than those last seen (another
    // program, or another copy of this one, saved it meanwhile). A file that is gone, is
    // not a regular file or cannot be read is not reported: writing it loses nothing of
    // another's, and the save itself reports what stands in its way.
    bool changed(const std::string& path) const;

  private:
    bool m_known = false;
    uint64_t m_fingerprint = 0;
};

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
    // refused or cannot be read.
    bool open(const std::string& path, std::size_t max_bytes = DATA_FILE_MAX);
    // Opens the data file of the current directory that find_data_file names: the exact
    // name when it opens, otherwise the name that differs only in case.
    bool open_data_file(const std::string& name);
    // Takes the bytes of a file directly (tests, fuzzing, benchmarks).
    void open_bytes(std::string_view bytes);
    void close();

    // True when nothing is left before the end of the file.
    bool at_end() const { return m_pos >= m_bytes.size(); }
    // How far reading has come, and where the file (up to its character 26) ends.
    std::size_t position() const { return m_pos; }
    std::size_t size() const { return m_bytes.size(); }
    // The fingerprint of every byte of the file that open read (a character 26 and what
    // follows it included).
    uint64_t fingerprint() const { return m_fingerprint; }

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
    uint64_t m_fingerprint = 0;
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

// One file of a save: where it goes and what it will hold.
struct FileImage {
    std::string path;
    std::string bytes;
};

// How a failed save left things, for telling the operator.
struct SaveReport {
    std::string failed;  // the file that could not be written
    std::string kept;    // where its old bytes lie, when they could not be put back
    std::string reason;  // why it could not be written ("Permission denied")
};

// Replaces every file of files, or none of them. Each file is the one its path names, links
// followed (the link stays a link). A file that is not writable for the user is not
// replaced. Otherwise its new bytes go to a temporary file in its folder, which is flushed
// to disk, given the old file's owner, group and mode, and renamed over it. A file with more
// than one hard link, whose owner or group cannot be given to the temporary file, or whose
// folder takes no temporary file is written in place instead: its old bytes are first kept
// in a file of the backup folder (backup_folder()), flushed to disk, and put back should the
// writing fail. All new files are complete on disk before the first old one is replaced; a
// failure after that puts back those replaced so far. False on any failure, with the old
// files readable; report, when given, says which file failed and where old bytes were left.
bool replace_files(std::span<const FileImage> files, SaveReport* report = nullptr);
// replace_files for one file.
bool replace_file(const std::string& path, std::string_view bytes, SaveReport* report = nullptr);

// The folder where the old bytes of a file written in place are kept while it is written:
// $XDG_STATE_HOME/korvlib/backup, or ~/.local/state/korvlib/backup. Empty when there is no
// home folder to put it in.
std::string backup_folder();
// backup_folder(), made (private to the user) when it is not there yet; empty when it
// cannot be made.
std::string make_backup_folder();

// Removes the temporary files that a save of path (links followed) left in its folder when
// the process that made them ended before finishing; those of a process still running, or
// of another machine sharing the folder, are left alone.
void remove_stale_temporaries(const std::string& path);

// Recovery files: the data of a session that ended without the exit questions, written
// beside its data file under the data file's name and a suffix ".rec", ".rec2", ".rec3" ...
// The suffix for one session: the first for which no file names[i] + suffix exists.
std::string recovery_suffix(const std::vector<std::string>& names);
// The recovery files of the current directory for the data files names (any case): each
// name followed by ".rec" and optional digits, in byte order.
std::vector<std::string> find_recovery_files(const std::vector<std::string>& names);

// The name under which a data file of the current directory is used: the exact name when
// that file exists, otherwise a name of the directory that differs only in case (the
// first in byte order when there are several), otherwise the exact name.
std::string find_data_file(const std::string& name);

}  // namespace korv
