#include "store/symbol.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "shell/system.h"
#include "store/filelib.h"
#include "base/text.h"

namespace korv {

namespace {

constexpr const char* kLibraryFile = "tezo.lib";

// Tests only that n fits SYMINDEX, not that the entry has a record; methods that go on to read or
// write one ask record_at as well.
bool valid_entry(int16_t n) {
    return n >= 0 && n < SYMMAX;
}

// The name of an entry line: the rest of the line after the numbers from its first character
// that is neither a blank nor a TAB (the rule of SKPSPC), at most 15 characters. rest is a
// view that a TextReader gave.
std::string_view entry_name(std::string_view rest) {
    std::size_t from = 0;
#if defined(__SSE2__)
    // The rest of the line lies in the reader's buffer: 16 bytes at a time.
    static_assert(TextReader::kReadPast >= 16);
    for (;;) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rest.data() + from));
        const auto skip = static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(
            _mm_cmpeq_epi8(c, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(c, _mm_set1_epi8('\t')))));
        if (skip != 0xFFFF) {
            from += static_cast<std::size_t>(std::countr_zero(~skip));
            break;
        }
        from += 16;
        if (from >= rest.size()) break;
    }
    from = std::min(from, rest.size());
#else
    while (from < rest.size() && (rest[from] == ' ' || rest[from] == '\t')) ++from;
#endif
    return rest.substr(from, SYMLENGTH);
}

}  // namespace

SYMBOL::SYMBOL(System& sys) : m_sys(sys) {
    SYMINDEX.fill(SYM_NONE);
}

// A record is TYP, PAT (low byte first), the length of WOD and its 16 characters.
void SYMBOL::put_record(uint16_t pos, uint8_t typ, uint16_t pat, std::string_view wod) {
    uint8_t* p = SYMBUFF.data() + pos;
    p[0] = typ;
    p[1] = static_cast<uint8_t>(pat & 0xFF);
    p[2] = static_cast<uint8_t>(pat >> 8);
    const std::size_t len = std::min(wod.size(), SYMWOD_MAX);
    p[3] = static_cast<uint8_t>(len);
    std::memset(p + 4, 0, SYMWOD_MAX);
    std::memcpy(p + 4, wod.data(), len);
}

void SYMBOL::write_record(uint16_t pos, const SYMREC& r) {
    put_record(pos, r.TYP, static_cast<uint16_t>(r.PAT), r.WOD);
}

void SYMBOL::put_loaded_record(uint16_t pos, uint8_t typ, uint16_t pat, std::string_view wod) {
    uint8_t* const p = SYMBUFF.data() + pos;
    const std::size_t len = std::min(wod.size(), SYMWOD_MAX);
    p[0] = typ;
    p[1] = static_cast<uint8_t>(pat & 0xFF);
    p[2] = static_cast<uint8_t>(pat >> 8);
    p[3] = static_cast<uint8_t>(len);
#if defined(__SSE2__)
    // The 16 bytes from the name on are in the reader's buffer; those past the name become 0.
    static_assert(SYMWOD_MAX == 16 && TextReader::kReadPast >= 16);
    const __m128i index = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m128i keep = _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(len)), index);
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(wod.data()));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4), _mm_and_si128(bytes, keep));
#else
    std::memset(p + 4, 0, SYMWOD_MAX);
    std::memcpy(p + 4, wod.data(), len);
#endif
}

void SYMBOL::append_record(uint8_t typ, uint16_t pat, std::string_view wod) {
    put_loaded_record(SYMPTR, typ, pat, wod);
    SYMINDEX[SYMCTRM] = SYMPTR;
    SYMPTR = static_cast<uint16_t>(SYMPTR + SYMREC_SIZE);
    ++SYMCTRM;
}

SYMREC SYMBOL::read_record(uint16_t pos) const {
    const uint8_t* p = SYMBUFF.data() + pos;
    SYMREC r;
    r.TYP = p[0];
    r.PAT = static_cast<int16_t>(static_cast<uint16_t>(p[1] | (p[2] << 8)));
    const std::size_t len = std::min<std::size_t>(p[3], SYMWOD_MAX);
    r.WOD.assign(reinterpret_cast<const char*>(p + 4), len);
    return r;
}

void SYMBOL::SYMGETMASTER(int16_t SYMNUM, SYMREC& ADRS) const {
    if (!valid_entry(SYMNUM)) return;
    const uint16_t pos = SYMINDEX[static_cast<std::size_t>(SYMNUM)];
    if (!record_at(pos)) return;
    ADRS = read_record(pos);
}

void SYMBOL::SYMPUTMASTER(int16_t SYMNUM, const SYMREC& ADRS) {
    if (!valid_entry(SYMNUM)) return;
    const uint16_t pos = SYMINDEX[static_cast<std::size_t>(SYMNUM)];
    if (!record_at(pos)) return;
    write_record(pos, ADRS);
}

bool SYMBOL::can_append() const {
    return SYMCTRM < SYMMAX && std::size_t{SYMPTR} + SYMREC_SIZE <= SYMBUFF_SIZE;
}

int16_t SYMBOL::SYMADDMASTER(const SYMREC& MS) {
    if (!can_append()) return -1;
    const auto n = static_cast<int16_t>(SYMCTRM);
    write_record(SYMPTR, MS);
    SYMINDEX[static_cast<std::size_t>(n)] = SYMPTR;
    SYMPTR = static_cast<uint16_t>(SYMPTR + SYMREC_SIZE);
    ++SYMCTRM;
    return n;
}

bool SYMBOL::SYMAPEMASTER(int16_t SYMNUM, const SYMREC& ADRS) {
    if (!valid_entry(SYMNUM) || !can_append()) return false;
    write_record(SYMPTR, ADRS);
    SYMINDEX[static_cast<std::size_t>(SYMNUM)] = SYMPTR;
    SYMPTR = static_cast<uint16_t>(SYMPTR + SYMREC_SIZE);
    ++SYMCTRM;
    return true;
}

uint16_t SYMBOL::GETSYMINDEX(int16_t SYMNUM) const {
    return valid_entry(SYMNUM) ? SYMINDEX[static_cast<std::size_t>(SYMNUM)] : SYM_NONE;
}

uint16_t SYMBOL::PUTSYMINDEX(int16_t SYMNUM, uint16_t ADRS) {
    if (!valid_entry(SYMNUM)) return SYM_NONE;
    SYMINDEX[static_cast<std::size_t>(SYMNUM)] = ADRS;
    return ADRS;
}

int16_t SYMBOL::SYMSEARCHMASTER(const std::string& MS, int16_t& PIN, SYMBOL_SET& SYMS) const {
    if (SYMCTRM <= 1) return -1;
    const int top = std::min<int>(SYMCTRM - 1, SYMMAX - 1);
    for (int n = top; n >= 1; --n) {
        const uint16_t pos = SYMINDEX[static_cast<std::size_t>(n)];
        if (!record_at(pos)) continue;
        const uint8_t* p = SYMBUFF.data() + pos;
        const std::size_t len = std::min<std::size_t>(p[3], SYMWOD_MAX);
        if (len == MS.size() && std::memcmp(MS.data(), p + 4, len) == 0) {
            const SYMREC r = read_record(pos);
            PIN = r.PAT;
            SYMS = static_cast<SYMBOL_SET>(r.TYP);
            return static_cast<int16_t>(n);
        }
    }
    return -1;
}

// --- tezo.lib -----------------------------------------------------------------------------

bool SYMBOL::lib_load_from(TextReader& in) {
    int32_t n = 0;
    if (in.read_number(n) != ReadResult::ok) return false;
    in.skip_line();
    if (n < 0 || n >= SYMMAX) return false;
    SYMINDEX.fill(SYM_NONE);
    SYMPTR = SYMBUFF_START;
    SYMCTRM = 1;
    int32_t k = 1;
    while (k < n) {
        // The usual entries have both numbers on their own line: read in batches.
        TextReader::NumberLine lines[64];
        const auto want = static_cast<std::size_t>(std::min<int32_t>(n - k, 64));
        const std::size_t got = in.read_number_lines(lines, want);
        // The entries that fit, one record after the other from SYMPTR on.
        const std::size_t room =
            std::min<std::size_t>(SYMMAX - SYMCTRM, (SYMBUFF_SIZE - SYMPTR) / SYMREC_SIZE);
        const std::size_t fit = std::min(got, room);
        uint16_t ptr = SYMPTR;
        for (std::size_t i = 0; i < fit; ++i) {
            // The name: at most 15 characters of the text (the rule of SKPSPC).
            put_loaded_record(ptr, static_cast<uint8_t>(lines[i].values[0]),
                              static_cast<uint16_t>(lines[i].values[1]),
                              in.text_of(lines[i]).substr(0, SYMLENGTH));
            SYMINDEX[SYMCTRM + i] = ptr;
            ptr = static_cast<uint16_t>(ptr + SYMREC_SIZE);
        }
        SYMPTR = ptr;
        SYMCTRM = static_cast<uint16_t>(SYMCTRM + fit);
        if (fit < got) return false;  // the library is full or the record storage used up
        k += static_cast<int32_t>(got);
        if (got == want) continue;
        // An entry whose numbers run over line ends, or fail: as the reader reads them. An
        // entry line the file lacks fails the load: no entry is made up.
        int32_t typ = 0;
        int32_t pat = 0;
        if (in.read_number(typ) != ReadResult::ok) return false;
        if (in.read_number(pat) != ReadResult::ok) return false;
        const std::string_view rest = in.read_line_view();
        if (!can_append()) return false;
        append_record(static_cast<uint8_t>(typ), static_cast<uint16_t>(pat), entry_name(rest));
        ++k;
    }
    return true;
}

bool SYMBOL::LIBLOADM() {
    TextReader in;
    if (!in.open_data_file(kLibraryFile)) return false;
    return lib_load_from(in);
}

std::string SYMBOL::lib_file_bytes() const {
    TextWriter out;
    out.open("");
    out.write_int(SYMCTRM, 8);
    out.end_line();
    for (int n = 1; n < SYMCTRM && n < SYMMAX; ++n) {
        SYMREC r;
        SYMGETMASTER(static_cast<int16_t>(n), r);
        out.write_int(r.TYP, 8);
        out.write_int(r.PAT, 8);
        // The name is right-aligned in 15 characters. A longer name still gets one blank:
        // written against the unit number it would make that number unreadable.
        out.write_text(std::string(r.WOD.size() < SYMLENGTH ? SYMLENGTH - r.WOD.size() : 1, ' '));
        out.write_text(r.WOD);
        out.end_line();
    }
    return out.bytes();
}

bool SYMBOL::LIBSAVEM() {
    return replace_file(find_data_file(kLibraryFile), lib_file_bytes());
}

}  // namespace korv
