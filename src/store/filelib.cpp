#include "store/filelib.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "shell/system.h"

namespace korv {

namespace {

constexpr char kEndOfFile = 26;

bool is_blank(unsigned char c) {
    return c <= 32;
}

// Reads all of a file; false on any error of open or read.
bool read_all(const std::string& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    out.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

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

}  // namespace

// --- TextReader ---------------------------------------------------------------------------

bool TextReader::open(const std::string& path) {
    std::string data;
    if (!read_all(path, data)) {
        close();
        return false;
    }
    open_bytes(data);
    return true;
}

void TextReader::open_bytes(std::string_view bytes) {
    // A character 26 ends the file: nothing after it is ever seen.
    std::size_t eof = bytes.find(kEndOfFile);
    m_data.assign(bytes.substr(0, eof));
    m_pos = 0;
    m_open = true;
}

void TextReader::close() {
    m_data.clear();
    m_pos = 0;
    m_open = false;
}

ReadResult TextReader::read_number(int32_t& value) {
    while (m_pos < m_data.size() && is_blank(static_cast<unsigned char>(m_data[m_pos]))) ++m_pos;
    if (m_pos >= m_data.size()) return ReadResult::end;
    // The run of characters above 32 is the number's text; the whole run is consumed.
    std::size_t start = m_pos;
    while (m_pos < m_data.size() && !is_blank(static_cast<unsigned char>(m_data[m_pos]))) ++m_pos;
    std::size_t i = start;
    bool negative = false;
    if (m_data[i] == '+' || m_data[i] == '-') {
        negative = m_data[i] == '-';
        ++i;
    }
    if (i == m_pos) return ReadResult::not_number;
    int64_t v = 0;
    for (; i < m_pos; ++i) {
        char c = m_data[i];
        if (c < '0' || c > '9') return ReadResult::not_number;
        v = v * 10 + (c - '0');
        if (v > int64_t{INT32_MAX} + 1) return ReadResult::not_number;
    }
    if (negative) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return ReadResult::not_number;
    value = static_cast<int32_t>(v);
    return ReadResult::ok;
}

std::string TextReader::read_line(std::size_t max_chars) {
    std::size_t start = m_pos;
    while (m_pos < m_data.size() && m_data[m_pos] != '\r' && m_data[m_pos] != '\n') ++m_pos;
    std::size_t len = m_pos - start;
    if (len > max_chars) len = max_chars;
    std::string line = m_data.substr(start, len);
    skip_line();
    return line;
}

void TextReader::skip_line() {
    while (m_pos < m_data.size() && m_data[m_pos] != '\r' && m_data[m_pos] != '\n') ++m_pos;
    if (m_pos >= m_data.size()) return;
    if (m_data[m_pos] == '\r') {
        ++m_pos;
        if (m_pos < m_data.size() && m_data[m_pos] == '\n') ++m_pos;
    } else {
        ++m_pos;
    }
}

uint8_t TextReader::get_char() {
    if (m_pos >= m_data.size()) return kEndOfFile;
    return static_cast<uint8_t>(m_data[m_pos++]);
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
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) {
        m_data.append(static_cast<std::size_t>(width) - digits.size(), ' ');
    }
    m_data += digits;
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

// --- FILELIB ------------------------------------------------------------------------------

bool FILELIB::OPENREAD(const std::string& FNAME) {
    return m_source.open(FNAME);
}

bool FILELIB::OPENWRITE(const std::string& FNAME) {
    m_dest.open(FNAME);
    return true;
}

}  // namespace korv
