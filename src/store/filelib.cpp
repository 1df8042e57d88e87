#include "store/filelib.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "shell/system.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KORV_SHORT_NUMBERS_AVX2 1
#endif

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

}  // namespace

// --- Short numbers, 64 bytes at a time ---------------------------------------------------

#if KORV_SHORT_NUMBERS_AVX2

namespace {

// For each mask of eight bits, the indices of its set bits in order, then 80h (which a byte
// shuffle turns into 0): the shuffle that packs the bytes the mask selects.
struct PackTable {
    uint64_t index[256];
};

constexpr PackTable make_pack_table() {
    PackTable t{};
    for (unsigned m = 0; m < 256; ++m) {
        uint64_t v = 0;
        unsigned k = 0;
        for (unsigned bit = 0; bit < 8; ++bit) {
            if ((m >> bit) & 1) v |= uint64_t{bit} << (8 * k++);
        }
        for (; k < 8; ++k) v |= uint64_t{0x80} << (8 * k);
        t.index[m] = v;
    }
    return t;
}

constexpr PackTable kPack = make_pack_table();

// 10 x d and 100 x d modulo 256 for d = 0 to 9, four times over.
constexpr auto digit_table(unsigned times) {
    std::array<uint8_t, 64> t{};
    for (unsigned k = 0; k < 64; ++k) t[k] = k % 16 < 10 ? static_cast<uint8_t>(k % 16 * times) : 0;
    return t;
}
alignas(64) constexpr std::array<uint8_t, 64> kTensTable = digit_table(10);
alignas(64) constexpr std::array<uint8_t, 64> kHundredsTable = digit_table(100);
constexpr const uint8_t* kTens = kTensTable.data();
constexpr const uint8_t* kHundreds = kHundredsTable.data();

constexpr uint64_t above_bit(unsigned c) {
    return c > 32 ? 1 : 0;
}
constexpr uint64_t other_bit(unsigned c) {
    return c > 32 && c - unsigned{'0'} > 9 ? 1 : 0;
}

// Reads runs of one to three digits from pos on into out (at most count of them), stores the
// low byte of each and leaves pos after the last one read. Stops before the first run of any
// other kind, which read_number then reads. data has 64 blanks before it and 128 after size.
//
// For each block of 64 bytes, every byte gets the low byte of the value of the digits that
// end at it (the byte and up to two before it, as long as they are above 32), and masks say
// which bytes are above 32 and which are digits. The runs that end in the block are then
// tested all at once, and the values at their last bytes are packed into out.
__attribute__((target("avx2,bmi,popcnt"))) std::size_t short_numbers_avx2(const unsigned char* data,
                                                                          std::size_t size,
                                                                          std::size_t& pos_io,
                                                                          uint8_t* out,
                                                                          std::size_t count) {
    std::size_t pos = pos_io;
    // pos inside a run: the run is the text from pos on, read_number's work.
    if (data[pos - 1] > 32 && data[pos] > 32) return 0;

    const __m256i flip = _mm256_set1_epi8(static_cast<char>(0x80));
    const __m256i above_flipped = _mm256_set1_epi8(static_cast<char>(32 ^ 0x80));
    const __m256i blank_top = _mm256_set1_epi8(32);
    const __m256i below_0 = _mm256_set1_epi8('0' - 1);
    const __m256i above_9 = _mm256_set1_epi8('9' + 1);
    const __m256i low4 = _mm256_set1_epi8(0x0F);
    // 10 x d and 100 x d modulo 256 for the digit d in the low four bits (in both halves).
    const __m256i tens = _mm256_setr_epi8(0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 0, 0, 0, 0, 0,
                                          0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 0, 0, 0, 0, 0);
    const auto c = [](int v) { return static_cast<char>(v); };
    const __m256i hundreds = _mm256_setr_epi8(0, 100, c(200), 44, c(144), c(244), 88, c(188), 32,
                                              c(132), 0, 0, 0, 0, 0, 0, 0, 100, c(200), 44, c(144),
                                              c(244), 88, c(188), 32, c(132), 0, 0, 0, 0, 0, 0);

    alignas(32) uint8_t value[80] = {};
    alignas(16) uint8_t packed[80];
    std::size_t got = 0;
    std::size_t block = pos & ~std::size_t{63};
    while (got < count && block < size) {
        const unsigned char* const b = data + block;
        uint64_t above = 0;
        uint64_t digit = 0;
        for (int h = 0; h < 2; ++h) {
            const unsigned char* const p = b + 32 * h;
            const __m256i c0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
            const __m256i c1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p - 1));
            const __m256i c2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p - 2));
            const __m256i a0 = _mm256_cmpgt_epi8(_mm256_xor_si256(c0, flip), above_flipped);
            const __m256i d0 =
                _mm256_and_si256(_mm256_cmpgt_epi8(c0, below_0), _mm256_cmpgt_epi8(above_9, c0));
            // Bytes of 128 and more count as blanks here; a run holding one is tested out below.
            const __m256i a1 = _mm256_cmpgt_epi8(c1, blank_top);
            const __m256i a12 = _mm256_and_si256(a1, _mm256_cmpgt_epi8(c2, blank_top));
            __m256i v = _mm256_and_si256(c0, low4);
            v = _mm256_add_epi8(v, _mm256_and_si256(_mm256_shuffle_epi8(tens, c1), a1));
            v = _mm256_add_epi8(v, _mm256_and_si256(_mm256_shuffle_epi8(hundreds, c2), a12));
            _mm256_store_si256(reinterpret_cast<__m256i*>(value + 32 * h), v);
            above |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(a0))} << (32 * h);
            digit |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(d0))} << (32 * h);
        }
        // Bit i of a mask with k: the byte k before byte i (the three before the block too).
        const uint64_t other = above & ~digit;
        const unsigned p1 = b[-1], p2 = b[-2], p3 = b[-3];
        const uint64_t above1 = (above << 1) | above_bit(p1);
        const uint64_t above2 = (above1 << 1) | above_bit(p2);
        const uint64_t above3 = (above2 << 1) | above_bit(p3);
        const uint64_t other1 = (other << 1) | other_bit(p1);
        const uint64_t other2 = (other1 << 1) | other_bit(p2);
        // The last bytes of runs, from pos on.
        uint64_t ends = above & ~((above >> 1) | (above_bit(b[64]) << 63));
        if (pos > block) ends &= ~uint64_t{0} << (pos - block);
        // Runs that hold a character other than a digit, or are four characters or longer.
        const uint64_t others =
            ends & (other | other1 | (above1 & other2) | (above1 & above2 & above3));
        bool stop = false;
        if (others != 0) {
            ends &= (others & (0 - others)) - 1;
            stop = true;
        }
        std::size_t n = static_cast<std::size_t>(__builtin_popcountll(ends));
        if (n >= count - got) {
            uint64_t later = ends;
            for (std::size_t k = count - got; k > 0; --k) later &= later - 1;
            ends &= ~later;
            n = count - got;
            stop = true;
        }
        if (n > 0) {
            // Eight bytes are stored for each eight bytes of the block: straight into out
            // when it has room for all 64, otherwise through packed.
            const bool direct = count - got >= 64;
            uint8_t* const to = direct ? out + got : packed;
            std::size_t k = 0;
            for (int g = 0; g < 8; ++g) {
                const unsigned m = static_cast<unsigned>(ends >> (8 * g)) & 0xFF;
                const __m128i index =
                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&kPack.index[m]));
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(value + 8 * g));
                _mm_storel_epi64(reinterpret_cast<__m128i*>(to + k), _mm_shuffle_epi8(v, index));
                k += static_cast<std::size_t>(__builtin_popcount(m));
            }
            if (!direct) std::memcpy(out + got, packed, n);
            got += n;
            pos = block + 64 - static_cast<std::size_t>(__builtin_clzll(ends));
        }
        if (stop) break;
        block += 64;
    }
    pos_io = pos;
    return got;
}

// The same with AVX-512: the block is one vector, the masks come straight from the compares,
// and the values at the ends of the runs are packed by one compress.
__attribute__((target("avx512f,avx512bw,avx512vbmi2,bmi,popcnt"))) std::size_t short_numbers_avx512(
    const unsigned char* data, std::size_t size, std::size_t& pos_io, uint8_t* out,
    std::size_t count) {
    std::size_t pos = pos_io;
    // pos inside a run: the run is the text from pos on, read_number's work.
    if (data[pos - 1] > 32 && data[pos] > 32) return 0;

    const __m512i blank_top = _mm512_set1_epi8(32);
    const __m512i char_0 = _mm512_set1_epi8('0');
    const __m512i ten = _mm512_set1_epi8(10);
    const __m512i low4 = _mm512_set1_epi8(0x0F);
    // 10 x d and 100 x d modulo 256 for the digit d in the low four bits, in each quarter.
    const __m512i tens = _mm512_loadu_si512(static_cast<const void*>(kTens));
    const __m512i hundreds = _mm512_loadu_si512(static_cast<const void*>(kHundreds));

    alignas(64) uint8_t packed[64];
    std::size_t got = 0;
    std::size_t block = pos & ~std::size_t{63};
    while (got < count && block < size) {
        const unsigned char* const b = data + block;
        const __m512i c0 = _mm512_loadu_si512(static_cast<const void*>(b));
        const __m512i c1 = _mm512_loadu_si512(static_cast<const void*>(b - 1));
        const __m512i c2 = _mm512_loadu_si512(static_cast<const void*>(b - 2));
        // Bit i of a mask with k: the byte k before byte i.
        const uint64_t above = _mm512_cmpgt_epu8_mask(c0, blank_top);
        const uint64_t above1 = _mm512_cmpgt_epu8_mask(c1, blank_top);
        const uint64_t above2 = _mm512_cmpgt_epu8_mask(c2, blank_top);
        const uint64_t above3 =
            _mm512_cmpgt_epu8_mask(_mm512_loadu_si512(static_cast<const void*>(b - 3)), blank_top);
        const uint64_t above_next =
            _mm512_cmpgt_epu8_mask(_mm512_loadu_si512(static_cast<const void*>(b + 1)), blank_top);
        const uint64_t other = above & ~_mm512_cmplt_epu8_mask(_mm512_sub_epi8(c0, char_0), ten);
        const uint64_t other1 = above1 & ~_mm512_cmplt_epu8_mask(_mm512_sub_epi8(c1, char_0), ten);
        const uint64_t other2 = above2 & ~_mm512_cmplt_epu8_mask(_mm512_sub_epi8(c2, char_0), ten);
        __m512i v = _mm512_and_si512(c0, low4);
        v = _mm512_add_epi8(v, _mm512_maskz_shuffle_epi8(above1, tens, c1));
        v = _mm512_add_epi8(v, _mm512_maskz_shuffle_epi8(above1 & above2, hundreds, c2));
        // The last bytes of runs, from pos on.
        uint64_t ends = above & ~above_next;
        if (pos > block) ends &= ~uint64_t{0} << (pos - block);
        // Runs that hold a character other than a digit, or are four characters or longer.
        const uint64_t others =
            ends & (other | other1 | (above1 & other2) | (above1 & above2 & above3));
        bool stop = false;
        if (others != 0) {
            ends &= (others & (0 - others)) - 1;
            stop = true;
        }
        std::size_t n = static_cast<std::size_t>(__builtin_popcountll(ends));
        if (n >= count - got) {
            uint64_t later = ends;
            for (std::size_t k = count - got; k > 0; --k) later &= later - 1;
            ends &= ~later;
            n = count - got;
            stop = true;
        }
        if (n > 0) {
            const __m512i values = _mm512_maskz_compress_epi8(ends, v);
            if (count - got >= 64) {
                _mm512_storeu_si512(static_cast<void*>(out + got), values);
            } else {
                _mm512_store_si512(static_cast<void*>(packed), values);
                std::memcpy(out + got, packed, n);
            }
            got += n;
            pos = block + 64 - static_cast<std::size_t>(__builtin_clzll(ends));
        }
        if (stop) break;
        block += 64;
    }
    pos_io = pos;
    return got;
}

// Lines of the usual form of the library, up to 62 characters each. Masks of line ends, of
// the bytes above 32 and of blanks and TABs are made once for each aligned block of 64
// bytes; a line's masks are those of its two blocks shifted to its start, so that finding
// the next line waits on nothing but its end. Stops before any other line, which
// read_line_numbers then reads. data has 64 blanks before it and 128 after size.
__attribute__((target("avx512f,avx512bw,bmi,bmi2,popcnt"))) std::size_t number_lines_avx512(
    const unsigned char* data, std::size_t size, std::size_t& pos_io, TextReader::NumberLine* out,
    std::size_t max) {
    std::size_t pos = pos_io;
    std::size_t got = 0;
    if (pos >= size || max == 0) return 0;
    const __m512i cr = _mm512_set1_epi8('\r');
    const __m512i lf = _mm512_set1_epi8('\n');
    const __m512i blank = _mm512_set1_epi8(' ');
    const __m512i tab = _mm512_set1_epi8('\t');
    // The masks of block k: end (CR or LF), cr, above 32, blank or TAB.
    uint64_t end[2], crs[2], above[2], space[2];
    const unsigned char* base = reinterpret_cast<const unsigned char*>(
        reinterpret_cast<std::uintptr_t>(data + pos) & ~std::uintptr_t{63});
    for (int k = 0; k < 2; ++k) {
        const __m512i c = _mm512_load_si512(static_cast<const void*>(base + 64 * k));
        crs[k] = _mm512_cmpeq_epi8_mask(c, cr);
        end[k] = crs[k] | _mm512_cmpeq_epi8_mask(c, lf);
        above[k] = _mm512_cmpgt_epu8_mask(c, blank);
        space[k] = _mm512_cmpeq_epi8_mask(c, blank) | _mm512_cmpeq_epi8_mask(c, tab);
    }
    while (got < max && pos < size) {
        std::size_t off = static_cast<std::size_t>(data + pos - base);
        while (off >= 64) {
            base += 64;
            off -= 64;
            end[0] = end[1];
            crs[0] = crs[1];
            above[0] = above[1];
            space[0] = space[1];
            const __m512i c = _mm512_load_si512(static_cast<const void*>(base + 64));
            crs[1] = _mm512_cmpeq_epi8_mask(c, cr);
            end[1] = crs[1] | _mm512_cmpeq_epi8_mask(c, lf);
            above[1] = _mm512_cmpgt_epu8_mask(c, blank);
            space[1] = _mm512_cmpeq_epi8_mask(c, blank) | _mm512_cmpeq_epi8_mask(c, tab);
        }
        // The 64 bytes from pos on.
        const auto at = [off](const uint64_t(&m)[2]) {
            return (m[0] >> off) | ((m[1] << 1) << (63 - off));
        };
        const uint64_t line_ends = at(end);
        const std::size_t left = size - pos;
        // The bytes after the end are 0: neither a line end nor above 32.
        const std::size_t len = line_ends != 0 ? static_cast<std::size_t>(_tzcnt_u64(line_ends))
                                               : std::min<std::size_t>(left, 64);
        if (len > 62) break;
        const uint64_t runs = _bzhi_u64(at(above), static_cast<unsigned>(len));
        const std::size_t s1 = static_cast<std::size_t>(_tzcnt_u64(runs));
        const std::size_t e1 =
            static_cast<std::size_t>(_tzcnt_u64(~runs & (~uint64_t{0} << (s1 & 63))));
        const uint64_t second = runs & (~uint64_t{0} << (e1 & 63));
        const std::size_t s2 = static_cast<std::size_t>(_tzcnt_u64(second));
        const std::size_t e2 =
            static_cast<std::size_t>(_tzcnt_u64(~runs & (~uint64_t{0} << (s2 & 63))));
        const unsigned char* const p = data + pos;
        TextReader::NumberLine& line = out[got];
        if (runs == 0 || second == 0 ||
            !text_scan::short_run_value(p + s1, e1 - s1, line.values[0]) ||
            !text_scan::short_run_value(p + s2, e2 - s2, line.values[1])) {
            break;
        }
        // The text: from the first character after the numbers that is neither a blank nor a
        // TAB; the line end (or the 0 after the end) is neither.
        const std::size_t text =
            static_cast<std::size_t>(_tzcnt_u64(~at(space) & (~uint64_t{0} << e2)));
        line.text = pos + text;
        line.text_size = len - text;
        // The line end: CR LF, a lone CR or a lone LF (none at the end of the file).
        const uint64_t cr_end = at(crs);
        pos += len + (len < left ? 1 + ((cr_end >> len) & (line_ends >> (len + 1)) & 1) : 0);
        ++got;
    }
    pos_io = pos;
    return got;
}

}  // namespace

#endif

// --- TextReader ---------------------------------------------------------------------------

void TextReader::reserve(std::size_t size, std::size_t keep) {
    const std::size_t need = kFront + size + kBack;
    if (need <= m_cap) return;
    // The buffer is not cleared: the bytes are read into it, the blanks are set below.
    auto buf = std::make_unique_for_overwrite<unsigned char[]>(need);
    std::memset(buf.get(), 0, kFront);
    if (keep > 0) std::memcpy(buf.get() + kFront, m_data, keep);
    m_buf = std::move(buf);
    m_cap = need;
    m_data = m_buf.get() + kFront;
}

void TextReader::set_end(std::size_t size) {
    // A character 26 ends the file: nothing after it is ever seen.
    const void* eof = size > 0 ? std::memchr(m_data, kEndOfFile, size) : nullptr;
    m_size = eof != nullptr
                 ? static_cast<std::size_t>(static_cast<const unsigned char*>(eof) - m_data)
                 : size;
    std::memset(m_buf.get() + kFront + m_size, 0, kBack);
    m_pos = 0;
}

bool TextReader::open(const std::string& path) {
    close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // One read of the size the file has, and one byte more to see its end.
    const bool regular = S_ISREG(st.st_mode);
    const std::size_t expected = regular ? static_cast<std::size_t>(st.st_size) : 0;
    std::size_t room = expected + 1;
    reserve(room, 0);
    std::size_t got = 0;
    for (;;) {
        if (got == room) {  // the file grew, or its size is not known: more room
            room *= 2;
            reserve(room, got);
        }
        const ssize_t n = ::read(fd, m_buf.get() + kFront + got, room - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            close();
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        // A read that stopped short at the size the file has is its end.
        if (regular && got < room && got >= expected) break;
    }
    ::close(fd);
    set_end(got);
    m_open = true;
    return true;
}

bool TextReader::open_data_file(const std::string& name) {
    if (open(name)) return true;
    // Only a name that does not open is looked for in another case.
    const std::string found = find_data_file(name);
    return found != name && open(found);
}

void TextReader::open_bytes(std::string_view bytes) {
    close();
    reserve(bytes.size(), 0);
    if (!bytes.empty()) std::memcpy(m_buf.get() + kFront, bytes.data(), bytes.size());
    set_end(bytes.size());
    m_open = true;
}

void TextReader::close() {
    m_buf.reset();
    m_cap = 0;
    m_data = text_scan::kNoBytes + kFront;
    m_size = 0;
    m_pos = 0;
    m_open = false;
}

std::size_t TextReader::line_end(std::size_t i) const {
    const unsigned char* const data = m_data;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (i < m_size) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const unsigned m = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(c, cr), _mm_cmpeq_epi8(c, lf))));
        // The bytes after the end are 0: a CR or LF found is always before the end.
        if (m != 0) return i + static_cast<unsigned>(std::countr_zero(m));
        i += 16;
    }
#else
    using namespace text_scan;
    while (i < m_size) {
        const uint64_t w = load8(data + i);
        const uint64_t a = w ^ (kOnes * '\r');
        const uint64_t b = w ^ (kOnes * '\n');
        // A zero byte of a or b has its top bit set here; the first one found is exact.
        const uint64_t m = (((a - kOnes) & ~a) | ((b - kOnes) & ~b)) & kTop;
        if (m != 0) return i + first_byte(m);
        i += 8;
    }
#endif
    return m_size;
}

std::string_view TextReader::read_line_view(std::size_t max_chars) {
    const std::size_t start = m_pos;
    std::size_t i = line_end(start);
    const std::size_t len = std::min(i - start, max_chars);
    // The line end: CR LF, a lone CR or a lone LF.
    if (i < m_size) {
        if (m_data[i] == '\r' && m_data[i + 1] == '\n') ++i;
        ++i;
    }
    m_pos = std::min(i, m_size);
    return std::string_view(reinterpret_cast<const char*>(m_data) + start, len);
}

bool TextReader::read_line_numbers_slow(int32_t* values, int count, std::string_view& rest) {
    const std::size_t start = m_pos;
    const std::string_view line = read_line_view();
    std::size_t at = 0;
    for (int k = 0; k < count; ++k) {
        if (!text_scan::line_number(line, at, values[k])) {
            m_pos = start;
            return false;
        }
    }
    rest = line.substr(at);
    return true;
}

bool TextReader::read_numbered_line_slow(int32_t& value, std::string_view& text,
                                         std::size_t max_chars) {
    // Any other entry: the number line as read_line_numbers reads it, then the next line.
    const std::size_t start = m_pos;
    int32_t number[1] = {0};
    std::string_view rest;
    if (!read_line_numbers(number, rest) || at_end()) {
        m_pos = start;
        return false;
    }
    value = number[0];
    text = read_line_view(max_chars);
    return true;
}

std::string TextReader::read_line(std::size_t max_chars) {
    return std::string(read_line_view(max_chars));
}

void TextReader::skip_line() {
    std::size_t i = line_end(m_pos);
    if (i < m_size) {
        if (m_data[i] == '\r' && m_data[i + 1] == '\n') ++i;
        ++i;
    }
    m_pos = std::min(i, m_size);
}

uint8_t TextReader::get_char() {
    if (m_pos >= m_size) return kEndOfFile;
    return m_data[m_pos++];
}

std::size_t TextReader::read_number_lines(NumberLine* out, std::size_t max) {
    std::size_t got = 0;
#if KORV_SHORT_NUMBERS_AVX2
    if (m_kernel == Kernel::avx512) got = number_lines_avx512(m_data, m_size, m_pos, out, max);
#endif
    // The lines the kernel left (or all of them): one by one.
    for (; got < max; ++got) {
        std::string_view rest;
        if (!read_line_numbers(out[got].values, rest)) break;
        std::size_t from = 0;
        while (from < rest.size() && (rest[from] == ' ' || rest[from] == '\t')) ++from;
        out[got].text = static_cast<std::size_t>(
            reinterpret_cast<const unsigned char*>(rest.data()) + from - m_data);
        out[got].text_size = rest.size() - from;
    }
    return got;
}

bool TextReader::kernel_supported(Kernel kernel) {
    switch (kernel) {
        case Kernel::portable:
            return true;
        case Kernel::avx2:
#if KORV_SHORT_NUMBERS_AVX2
            return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                   __builtin_cpu_supports("popcnt");
#else
            return false;
#endif
        case Kernel::avx512:
#if KORV_SHORT_NUMBERS_AVX2
            return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                   __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("bmi") &&
                   __builtin_cpu_supports("popcnt");
#else
            return false;
#endif
    }
    return false;
}

TextReader::Kernel TextReader::best_kernel() {
    if (kernel_supported(Kernel::avx512)) return Kernel::avx512;
    if (kernel_supported(Kernel::avx2)) return Kernel::avx2;
    return Kernel::portable;
}

void TextReader::use_kernel(Kernel kernel) {
    m_kernel = kernel_supported(kernel) ? kernel : Kernel::portable;
}

std::size_t TextReader::take_short_numbers(uint8_t* out, std::size_t count) {
    switch (m_kernel) {
        case Kernel::portable:
            break;
#if KORV_SHORT_NUMBERS_AVX2
        case Kernel::avx2:
            return short_numbers_avx2(m_data, m_size, m_pos, out, count);
        case Kernel::avx512:
            return short_numbers_avx512(m_data, m_size, m_pos, out, count);
#else
        default:
            break;
#endif
    }
    (void)out;
    (void)count;
    return 0;
}

ReadResult TextReader::read_low_bytes(uint8_t* out, std::size_t count) {
    std::size_t k = 0;
    while (k < count) {
        k += take_short_numbers(out + k, count - k);
        if (k == count) break;
        // Numbers of other kinds (or the end) as read_number reads them, up to the next block
        // of 64 bytes at least, so that a block is not scanned again for each of them.
        const std::size_t block = m_pos / 64;
        do {
            int32_t v = 0;
            const ReadResult r = read_number(v);
            if (r != ReadResult::ok) return r;
            out[k++] = static_cast<uint8_t>(v);
        } while (k < count && m_pos / 64 == block);
    }
    return ReadResult::ok;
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
