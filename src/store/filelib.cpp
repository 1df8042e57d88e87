#include "store/filelib.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>

#include "shell/system.h"

namespace korv {

namespace {

constexpr char kEndOfFile = 26;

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
    out.reserve(static_cast<std::size_t>(st.st_size));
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
    close();
    if (!read_all(path, m_data)) {
        close();
        return false;
    }
    end_at_eof_mark();
    m_open = true;
    return true;
}

void TextReader::open_bytes(std::string_view bytes) {
    m_data.assign(bytes);
    m_pos = 0;
    end_at_eof_mark();
    m_open = true;
}

void TextReader::end_at_eof_mark() {
    // A character 26 ends the file: nothing after it is ever seen.
    const std::size_t eof = m_data.find(kEndOfFile);
    if (eof != std::string::npos) m_data.resize(eof);
}

void TextReader::close() {
    m_data.clear();
    m_pos = 0;
    m_open = false;
}

std::string_view TextReader::read_line_view(std::size_t max_chars) {
    const char* const data = m_data.data();
    const std::size_t size = m_data.size();
    const std::size_t start = m_pos;
    std::size_t i = start;
    while (i < size && data[i] != '\r' && data[i] != '\n') ++i;
    const std::size_t len = std::min(i - start, max_chars);
    // The line end: CR LF, a lone CR or a lone LF.
    if (i < size) {
        if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') ++i;
        ++i;
    }
    m_pos = i;
    return std::string_view(data + start, len);
}

std::string TextReader::read_line(std::size_t max_chars) {
    return std::string(read_line_view(max_chars));
}

void TextReader::skip_line() {
    const std::size_t size = m_data.size();
    while (m_pos < size && m_data[m_pos] != '\r' && m_data[m_pos] != '\n') ++m_pos;
    if (m_pos >= size) return;
    if (m_data[m_pos] == '\r') {
        ++m_pos;
        if (m_pos < size && m_data[m_pos] == '\n') ++m_pos;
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
