#include "store/filelib.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>

namespace korv {

namespace {

constexpr char kEndOfFile = 26;

bool write_all(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string folder_of(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_ignoring_case(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Codes 0 to 32 stand between numbers; a run of codes above 32 is one number's text.
bool is_blank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

bool is_line_end(char c) {
    return c == '\r' || c == '\n';
}

// The number whose text is run: an optional sign, then one or more decimal digits, the
// value within 32 bits. Empty runs and any other text are no number.
ReadResult number_of(std::string_view run, int32_t& value) {
    std::size_t i = 0;
    const bool negative = !run.empty() && run[0] == '-';
    if (negative || (!run.empty() && run[0] == '+')) ++i;
    if (i == run.size()) return ReadResult::not_number;
    const int64_t limit = negative ? -int64_t{INT32_MIN} : int64_t{INT32_MAX};
    int64_t v = 0;
    for (; i < run.size(); ++i) {
        if (run[i] < '0' || run[i] > '9') return ReadResult::not_number;
        v = v * 10 + (run[i] - '0');
        if (v > limit) return ReadResult::not_number;
    }
    value = static_cast<int32_t>(negative ? -v : v);
    return ReadResult::ok;
}

}  // namespace

// --- TextReader ---------------------------------------------------------------------------

bool TextReader::open(const std::string& path) {
    close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // Room for the size the file has and one byte more, to see its end; files whose size
    // the system does not tell (those of /proc say 0) are read on until their end.
    std::string bytes(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) bytes.resize(2 * bytes.size());
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    open_bytes(bytes);
    return true;
}

bool TextReader::open_data_file(const std::string& name) {
    if (open(name)) return true;
    // Only a name that does not open is looked for in another case.
    const std::string found = find_data_file(name);
    return found != name && open(found);
}

void TextReader::open_bytes(std::string_view bytes) {
    // A character 26 ends the file: nothing after it is ever seen.
    m_bytes.assign(bytes.substr(0, bytes.find(kEndOfFile)));
    m_pos = 0;
}

void TextReader::close() {
    m_bytes.clear();
    m_bytes.shrink_to_fit();
    m_pos = 0;
}

ReadResult TextReader::read_number(int32_t& value) {
    const std::size_t size = m_bytes.size();
    while (m_pos < size && is_blank(m_bytes[m_pos])) ++m_pos;
    if (m_pos == size) return ReadResult::end;
    const std::size_t start = m_pos;
    while (m_pos < size && !is_blank(m_bytes[m_pos])) ++m_pos;
    return number_of(std::string_view(m_bytes).substr(start, m_pos - start), value);
}

std::size_t TextReader::line_end() const {
    std::size_t i = m_pos;
    while (i < m_bytes.size() && !is_line_end(m_bytes[i])) ++i;
    return i;
}

void TextReader::pass_line_end(std::size_t i) {
    // CR LF, a lone CR or a lone LF; none at the end of the file.
    if (i < m_bytes.size()) {
        if (m_bytes[i] == '\r' && i + 1 < m_bytes.size() && m_bytes[i + 1] == '\n') ++i;
        ++i;
    }
    m_pos = i;
}

std::string TextReader::read_line(std::size_t max_chars) {
    const std::size_t end = line_end();
    std::string line = m_bytes.substr(m_pos, std::min(end - m_pos, max_chars));
    pass_line_end(end);
    return line;
}

void TextReader::skip_line() {
    pass_line_end(line_end());
}

uint8_t TextReader::get_char() {
    if (at_end()) return kEndOfFile;
    return static_cast<uint8_t>(m_bytes[m_pos++]);
}

// --- TextWriter ---------------------------------------------------------------------------

void TextWriter::open(const std::string& path) {
    m_path = path;
    m_data.clear();
    m_open = true;
}

void TextWriter::write_text(std::string_view text) {
    m_data += text;
}

void TextWriter::write_int(int64_t value, int width) {
    char digits[24];
    const auto res = std::to_chars(digits, digits + sizeof digits, value);
    const auto len = static_cast<std::size_t>(res.ptr - digits);
    if (width > 0 && len < static_cast<std::size_t>(width)) {
        m_data.append(static_cast<std::size_t>(width) - len, ' ');
    }
    m_data.append(digits, len);
}

bool TextWriter::commit() {
    if (!m_open) return false;
    bool ok = replace_file(m_path, m_data);
    discard();
    return ok;
}

void TextWriter::discard() {
    m_data.clear();
    m_path.clear();
    m_open = false;
}

// --- Putting files in place ---------------------------------------------------------------

bool replace_file(const std::string& path, std::string_view bytes) {
    if (path.empty() || path.back() == '/') return false;
    const std::size_t slash = path.rfind('/');
    const std::string prefix =
        slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string base = path.substr(prefix.size());
    const std::string folder = folder_of(path);

    // The temporary file lies in the same folder, so the rename never crosses file systems.
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = prefix + "." + base + ".tmp" + std::to_string(::getpid()) + "-" +
              std::to_string(attempt);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    // Keep the permissions of the file being replaced.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        (void)::fchmod(fd, old.st_mode & 07777);
    }

    bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable; the new file is in place whatever this reports.
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        (void)::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::string find_data_file(const std::string& name) {
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0) return name;
    DIR* dir = ::opendir(".");
    if (dir == nullptr) return name;
    std::string best;
    while (dirent* e = ::readdir(dir)) {
        std::string entry = e->d_name;
        if (same_ignoring_case(entry, name) && (best.empty() || entry < best)) best = entry;
    }
    ::closedir(dir);
    return best.empty() ? name : best;
}

}  // namespace korv
