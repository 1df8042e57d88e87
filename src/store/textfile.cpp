#include "store/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <functional>
#include <new>

#include "base/file_writer.h"

namespace korv {

namespace {

constexpr char kEndOfFile = 26;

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

uint64_t fingerprint_of(std::string_view bytes) {
    // Compared only within one run, so the library's hash serves; it takes 8 bytes a step,
    // where a byte-wise hash would add a tenth of a millisecond to loading the library.
    return static_cast<uint64_t>(std::hash<std::string_view>{}(bytes)) ^ bytes.size();
}

// --- TextReader ---------------------------------------------------------------------------

bool TextReader::open(const std::string& path, std::size_t max_bytes) {
    return open_in(AT_FDCWD, path, max_bytes);
}

bool TextReader::open_in(int folder, const std::string& path, std::size_t max_bytes) {
    close();
    std::string bytes;
    if (!read_regular_file_at(folder, path, max_bytes, bytes, &m_refusal)) return false;
    m_fingerprint = fingerprint_of(bytes);
    // A character 26 ends the file: nothing after it is ever seen.
    const std::size_t end = bytes.find(kEndOfFile);
    if (end != std::string::npos) bytes.resize(end);
    m_bytes = std::move(bytes);
    return true;
}

void TextReader::open_bytes(std::string_view bytes) {
    close();
    m_fingerprint = fingerprint_of(bytes);
    // A character 26 ends the file: nothing after it is ever seen.
    m_bytes.assign(bytes.substr(0, bytes.find(kEndOfFile)));
}

void TextReader::close() {
    m_bytes.clear();
    m_bytes.shrink_to_fit();
    m_pos = 0;
    m_line = 1;
    m_number_line = 1;
    m_number_start = 0;
    m_number_end = 0;
    m_refusal = FileRefusal{};
}

bool TextReader::ends_line(std::size_t i) const {
    const char c = m_bytes[i];
    return c == '\r' || (c == '\n' && (i == 0 || m_bytes[i - 1] != '\r'));
}

void TextReader::move_to(std::size_t to) {
    for (; m_pos < to; ++m_pos) {
        if (ends_line(m_pos)) ++m_line;
    }
}

int TextReader::last_line() const {
    if (m_bytes.empty()) return 1;
    // The line of the last byte; the LF of a CR LF belongs to the line its CR ends.
    std::size_t last = m_bytes.size() - 1;
    if (m_bytes[last] == '\n' && last > 0 && m_bytes[last - 1] == '\r') --last;
    int line = 1;
    for (std::size_t i = 0; i < last; ++i) {
        if (ends_line(i)) ++line;
    }
    return line;
}

std::string_view TextReader::number_text() const {
    return std::string_view(m_bytes).substr(m_number_start, m_number_end - m_number_start);
}

int TextReader::lines_with_text_ahead(int& first_line) const {
    first_line = 0;
    int count = 0;
    int line = m_line;
    int counted_line = 0;
    for (std::size_t i = m_pos; i < m_bytes.size(); ++i) {
        if (ends_line(i)) {
            ++line;
            continue;
        }
        if (is_blank(m_bytes[i]) || line == counted_line) continue;
        counted_line = line;
        if (count++ == 0) first_line = line;
    }
    return count;
}

ReadResult TextReader::read_number(int32_t& value) {
    const std::size_t size = m_bytes.size();
    std::size_t start = m_pos;
    while (start < size && is_blank(m_bytes[start])) ++start;
    move_to(start);
    m_number_start = m_number_end = start;
    if (m_pos == size) return ReadResult::end;
    m_number_line = m_line;
    std::size_t end = start;
    while (end < size && !is_blank(m_bytes[end])) ++end;
    m_pos = end;  // a run holds no line end
    m_number_end = end;
    return number_of(std::string_view(m_bytes).substr(start, end - start), value);
}

std::size_t TextReader::line_end() const {
    std::size_t i = m_pos;
    while (i < m_bytes.size() && !is_line_end(m_bytes[i])) ++i;
    return i;
}

void TextReader::pass_line_end(std::size_t i) {
    // CR LF, a lone CR or a lone LF; none at the end of the file. The line itself holds
    // no line end, so only this one is counted.
    if (i < m_bytes.size()) {
        if (m_bytes[i] == '\r' && i + 1 < m_bytes.size() && m_bytes[i + 1] == '\n') ++i;
        ++i;
        ++m_line;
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
    if (ends_line(m_pos)) ++m_line;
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

}  // namespace korv
