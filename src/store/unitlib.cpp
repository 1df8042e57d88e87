#include "store/unitlib.h"

#include <cstring>
#include <vector>

#include "shell/system.h"
#include "store/filelib.h"

namespace korv {

namespace {

constexpr const char* kNameFile = "tezo.nam";

bool valid_slot(int s) {
    return s >= 0 && s < UINXMAX;
}

// A number of the unit file: 3 characters, or a blank and the text when it needs 3 or more,
// so that every number stands apart from the one before it.
void write_unit_number(TextWriter& out, int value) {
    if (value >= 100 || value <= -10) out.write_text(" ");
    out.write_int(value, 3);
}

}  // namespace

BYTETYP unitrec_to_bytes(const UNITREC& r) {
    BYTETYP b{};
    std::memcpy(b.data(), &r, sizeof r);
    return b;
}

UNITREC bytes_to_unitrec(const BYTETYP& b) {
    UNITREC r{};
    std::memcpy(&r, b.data(), sizeof r);
    return r;
}

UNITLIB::UNITLIB(System& sys) : m_sys(sys) {
    UNITINDX.fill(UNIT_NONE);
    UNAMEINIT();
}

// --- unit store ---------------------------------------------------------------------------

void UNITLIB::UNITINIT() {
    UNITINDX.fill(UNIT_NONE);
    PARTSPTR = 0;
    UNITCTR = 0;
}

uint16_t UNITLIB::GETUNITINDX(int16_t CODE) const {
    return valid_slot(CODE) ? UNITINDX[static_cast<std::size_t>(CODE)] : UNIT_NONE;
}

void UNITLIB::PUTUNITINDX(int16_t CODE, uint16_t N) {
    if (valid_slot(CODE)) UNITINDX[static_cast<std::size_t>(CODE)] = N;
}

const uint8_t* UNITLIB::UNITADRS(int16_t PART) const {
    uint16_t p = GETUNITINDX(PART);
    if (p == UNIT_NONE || p >= UNITMAX) return nullptr;
    if (p + unit_record_size(UNITBUFF[p]) > static_cast<std::size_t>(UNITMAX)) return nullptr;
    return UNITBUFF.data() + p;
}

bool UNITLIB::GETUNIT(int16_t PART, BYTETYP& ADRS) const {
    const uint8_t* rec = UNITADRS(PART);
    if (rec == nullptr) return false;
    std::memcpy(ADRS.data(), rec, unit_record_size(rec[0]));
    return true;
}

std::size_t UNITLIB::live_bytes(int skip) const {
    std::size_t total = 0;
    for (int s = 0; s < UINXMAX; ++s) {
        if (s == skip) continue;
        if (const uint8_t* rec = UNITADRS(static_cast<int16_t>(s)))
            total += unit_record_size(rec[0]);
    }
    return total;
}

void UNITLIB::compact(int skip) {
    std::vector<uint8_t> fresh(UNITMAX, 0);
    std::size_t p = 0;
    for (int s = 0; s < UINXMAX; ++s) {
        const uint8_t* rec = s == skip ? nullptr : UNITADRS(static_cast<int16_t>(s));
        if (rec == nullptr) {
            UNITINDX[static_cast<std::size_t>(s)] = UNIT_NONE;
            continue;
        }
        std::size_t len = unit_record_size(rec[0]);
        std::memcpy(fresh.data() + p, rec, len);
        UNITINDX[static_cast<std::size_t>(s)] = static_cast<uint16_t>(p);
        p += len;
    }
    std::memcpy(UNITBUFF.data(), fresh.data(), UNITBUFF.size());
    PARTSPTR = static_cast<uint16_t>(p);
}

bool UNITLIB::PUTUNIT(int16_t I, const BYTETYP& PART) {
    if (!valid_slot(I)) return false;
    const std::size_t len = unit_record_size(PART[0]);
    if (PARTSPTR + len > static_cast<std::size_t>(UNITMAX)) {
        // Replaced and forgotten records are reclaimed only when the new one needs their space;
        // slot I's own old record goes only when the new one then fits.
        if (live_bytes(I) + len > static_cast<std::size_t>(UNITMAX)) return false;
        compact(I);
    }
    std::memcpy(UNITBUFF.data() + PARTSPTR, PART.data(), len);
    UNITINDX[static_cast<std::size_t>(I)] = PARTSPTR;
    PARTSPTR = static_cast<uint16_t>(PARTSPTR + len);
    return true;
}

// --- unit file ----------------------------------------------------------------------------

std::string UNITLIB::unit_file_bytes() const {
    // The count line says how many unit lines follow, so a loader never runs past the end of
    // the file; it is UNITCTR whenever every unit in use has its record.
    int16_t lines = 0;
    for (int s = 0; s < UINXMAX; ++s) {
        if (UNITADRS(static_cast<int16_t>(s)) != nullptr) ++lines;
    }
    TextWriter out;
    out.open("");
    out.write_int(lines, 5);
    out.end_line();
    for (int s = 0; s < UINXMAX; ++s) {
        const uint8_t* rec = UNITADRS(static_cast<int16_t>(s));
        if (rec == nullptr) continue;
        const int num = rec[0];
        const int head[8] = {num, 0, s, 0, 0, 0, 0, 0};
        for (int v : head) write_unit_number(out, v);
        for (int k = 0; k < 2 * num; ++k) {
            // Locations are written as signed bytes.
            write_unit_number(out, static_cast<int8_t>(rec[8 + k]));
        }
        out.end_line();
    }
    return out.bytes();
}

bool UNITLIB::UNITSAVE(const std::string& NAME) {
    FILELIB& f = m_sys.filelib;
    if (!f.OPENWRITE(find_data_file(NAME + ".unt"))) {
        f.FILERROR();
        return false;
    }
    f.DEST().write_text(unit_file_bytes());
    if (!f.close_write()) {
        f.FILERROR();
        return false;
    }
    return true;
}

bool UNITLIB::UNITLOAD(const std::string& NAME) {
    UNITINIT();  // a failed load leaves no old data behind
    FILELIB& f = m_sys.filelib;
    if (!f.SOURCE().open_data_file(NAME + ".unt")) {
        f.FILERROR();
        return false;
    }
    bool ok = unit_load_from(f.SOURCE());
    if (!ok) f.FILERROR();
    f.close_read();
    return ok;
}

bool UNITLIB::unit_load_from(TextReader& in) {
    UNITINIT();
    UNITTOTAL = 0;
    int32_t n = 0;
    if (in.read_number(n) != ReadResult::ok || n > INT16_MAX) return false;
    UNITCTR = static_cast<int16_t>(n);
    in.skip_line();
    if (n < 0) return false;

    uint32_t total = 0;
    for (int32_t u = 0; u < n; ++u) {
        // A unit that the file lacks, wholly or in part, fails the load: nothing is invented.
        int32_t v = 0;
        if (in.read_number(v) != ReadResult::ok) return false;
        const uint8_t num = static_cast<uint8_t>(v);
        const std::size_t len = unit_record_size(num);
        total += static_cast<uint32_t>(len);
        UNITTOTAL = static_cast<uint16_t>(total);
        if (total >= static_cast<uint32_t>(UNITMAX)) return false;
        // The records loaded so far lie one after the other from the start, so the record is
        // read straight into the free space at PARTSPTR; it becomes the slot's record only
        // when it is whole.
        if (std::size_t{PARTSPTR} + len > UNITBUFF.size()) return false;
        uint8_t* const rec = UNITBUFF.data() + PARTSPTR;
        rec[0] = num;
        // The head: the slot is its third number; the low bytes of the seven after NUM are
        // kept in DMY, then come the pins.
        int32_t slot = 0;
        if (in.read_number(v) != ReadResult::ok) return false;
        rec[1] = static_cast<uint8_t>(v);
        if (in.read_number(slot) != ReadResult::ok) return false;
        rec[2] = static_cast<uint8_t>(slot);
        if (!valid_slot(slot)) return false;
        if (in.read_low_bytes(rec + 3, 5 + 2 * std::size_t{num}) != ReadResult::ok) return false;
        in.skip_line();
        UNITINDX[static_cast<std::size_t>(slot)] = PARTSPTR;
        PARTSPTR = static_cast<uint16_t>(PARTSPTR + len);
    }
    return true;
}

// --- unit-name table ----------------------------------------------------------------------

void UNITLIB::UNAMEINIT() {
    for (int s = 0; s < UINXMAX; ++s) {
        UNITNAME[static_cast<std::size_t>(s)].SYM.clear();
        UNITNAME[static_cast<std::size_t>(s)].TYP = -1;
    }
}

std::string UNITLIB::uname_file_bytes() const {
    TextWriter out;
    out.open("");
    // As in the unit file, the count line is the number of entries that follow.
    out.write_int(UNITCOUNT(), 5);
    out.end_line();
    for (int s = 0; s < UINXMAX; ++s) {
        const NAMEREC& e = UNITNAME[static_cast<std::size_t>(s)];
        if (e.TYP == -1) continue;
        out.write_int(s, 5);
        out.end_line();
        out.write_text(e.SYM);
        out.end_line();
    }
    return out.bytes();
}

bool UNITLIB::UNAMESAVE() {
    FILELIB& f = m_sys.filelib;
    if (!f.OPENWRITE(find_data_file(kNameFile))) {
        f.FILERROR();
        return false;
    }
    f.DEST().write_text(uname_file_bytes());
    if (!f.close_write()) {
        f.FILERROR();
        return false;
    }
    return true;
}

bool UNITLIB::UNAMELOAD() {
    UNAMEINIT();
    FILELIB& f = m_sys.filelib;
    if (!f.SOURCE().open_data_file(kNameFile)) {
        f.FILERROR();
        return false;
    }
    bool ok = uname_load_from(f.SOURCE());
    if (!ok) f.FILERROR();
    f.close_read();
    return ok;
}

bool UNITLIB::uname_load_from(TextReader& in) {
    UNAMEINIT();
    int32_t n = 0;
    if (in.read_number(n) != ReadResult::ok) return false;
    in.skip_line();
    if (n == 0) return true;
    if (n < 0 || n > UNAME_COUNT_MAX) return false;
    for (int32_t k = 0; k < n; ++k) {
        int32_t s = 0;
        std::string_view name;
        // The usual entry: the slot line holds the number itself (the rest of it is
        // skipped), the name line follows.
        if (!in.read_numbered_line(s, name, SYMNAME_MAX)) {
            // A number on a later line, or none, or no name line: as the reader reads it.
            if (in.read_number(s) != ReadResult::ok || !valid_slot(s)) return false;
            in.skip_line();
            // The name line must be there; an entry the file lacks marks no slot in use.
            if (in.at_end()) return false;
            name = in.read_line_view(SYMNAME_MAX);
        }
        if (!valid_slot(s)) return false;
        NAMEREC& e = UNITNAME[static_cast<std::size_t>(s)];
        e.SYM.assign(name);
        e.TYP = 0;
    }
    return true;
}

bool UNITLIB::UNITCHECK(const std::string& S) const {
    for (int s = 0; s < UINXMAX; ++s) {
        const NAMEREC& e = UNITNAME[static_cast<std::size_t>(s)];
        if (e.TYP != -1 && e.SYM == S) return true;
    }
    return false;
}

int16_t UNITLIB::UNITCOUNT() const {
    int16_t n = 0;
    for (int s = 0; s < UINXMAX; ++s) {
        if (UNITNAME[static_cast<std::size_t>(s)].TYP != -1) ++n;
    }
    return n;
}

}  // namespace korv
