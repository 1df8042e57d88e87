#include "store/unit_store.h"

#include <cstring>
#include <new>
#include <vector>

namespace korv {

namespace {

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

UnitStore::UnitStore() {
    m_positions.fill(UNIT_NONE);
    clear_names();
}

// --- unit store ---------------------------------------------------------------------------

void UnitStore::clear_units() {
    m_positions.fill(UNIT_NONE);
    m_records_end = 0;
    m_unit_count = 0;
}

uint16_t UnitStore::unit_position(int16_t slot) const {
    return valid_slot(slot) ? m_positions[static_cast<std::size_t>(slot)] : UNIT_NONE;
}

void UnitStore::set_unit_position(int16_t slot, uint16_t position) {
    if (valid_slot(slot)) m_positions[static_cast<std::size_t>(slot)] = position;
}

const uint8_t* UnitStore::record_of_slot(int16_t slot) const {
    uint16_t p = unit_position(slot);
    if (p == UNIT_NONE || p >= UNITMAX) return nullptr;
    if (p + unit_record_size(m_records[p]) > static_cast<std::size_t>(UNITMAX)) return nullptr;
    return m_records.data() + p;
}

bool UnitStore::get_unit(int16_t slot, BYTETYP& record) const {
    const uint8_t* rec = record_of_slot(slot);
    if (rec == nullptr) return false;
    std::memcpy(record.data(), rec, unit_record_size(rec[0]));
    return true;
}

std::size_t UnitStore::live_bytes(int skip) const {
    std::size_t total = 0;
    for (int s = 0; s < UINXMAX; ++s) {
        if (s == skip) continue;
        if (const uint8_t* rec = record_of_slot(static_cast<int16_t>(s)))
            total += unit_record_size(rec[0]);
    }
    return total;
}

void UnitStore::compact(int skip) {
    std::vector<uint8_t> fresh(UNITMAX, 0);
    std::size_t p = 0;
    for (int s = 0; s < UINXMAX; ++s) {
        const uint8_t* rec = s == skip ? nullptr : record_of_slot(static_cast<int16_t>(s));
        if (rec == nullptr) {
            m_positions[static_cast<std::size_t>(s)] = UNIT_NONE;
            continue;
        }
        std::size_t len = unit_record_size(rec[0]);
        std::memcpy(fresh.data() + p, rec, len);
        m_positions[static_cast<std::size_t>(s)] = static_cast<uint16_t>(p);
        p += len;
    }
    std::memcpy(m_records.data(), fresh.data(), m_records.size());
    m_records_end = static_cast<uint16_t>(p);
}

bool UnitStore::put_unit(int16_t slot, const BYTETYP& record) {
    if (!valid_slot(slot)) return false;
    const std::size_t len = unit_record_size(record[0]);
    // The records stay below UNITMAX bytes in all: the unit file's loaders refuse records
    // that add up to 32,768 bytes, so a store filled further would be saved as a file that
    // no program of the family loads.
    if (m_records_end + len >= static_cast<std::size_t>(UNITMAX)) {
        // Replaced and forgotten records are reclaimed only when the new one needs their space;
        // the slot's own old record goes only when the new one then fits.
        if (live_bytes(slot) + len >= static_cast<std::size_t>(UNITMAX)) return false;
        compact(slot);
    }
    std::memcpy(m_records.data() + m_records_end, record.data(), len);
    m_positions[static_cast<std::size_t>(slot)] = m_records_end;
    m_records_end = static_cast<uint16_t>(m_records_end + len);
    return true;
}

// --- units made and removed -----------------------------------------------------------------

bool UnitStore::create_unit(int16_t slot, const std::string& name, const BYTETYP& record) {
    if (!valid_slot(slot) || name.size() > SYMNAME_MAX) return false;
    if (slot_in_use(slot)) return false;
    NAMEREC& entry = m_name_table[static_cast<std::size_t>(slot)];
    const NAMEREC old = entry;
    const int16_t old_count = m_unit_count;
    // The name entry first: a record is stored only for a slot in use.
    entry.SYM = name;
    entry.TYP = 0;
    m_unit_count = static_cast<int16_t>(m_unit_count + 1);
    if (put_unit(slot, record)) return true;
    // The store refused the record: the unit is not created.
    entry = old;
    m_unit_count = old_count;
    return false;
}

void UnitStore::delete_unit(int16_t slot) {
    if (!valid_slot(slot)) return;
    m_name_table[static_cast<std::size_t>(slot)].TYP = -1;  // the name text stays in SYM
    set_unit_position(slot, UNIT_NONE);
    m_unit_count = units_in_use();
}

// --- unit file ----------------------------------------------------------------------------

std::string UnitStore::unit_file_bytes() const {
    // The count line says how many unit lines follow, so a loader never runs past the end of
    // the file; it is the unit count whenever every unit in use has its record.
    int16_t lines = 0;
    for (int s = 0; s < UINXMAX; ++s) {
        if (record_of_slot(static_cast<int16_t>(s)) != nullptr) ++lines;
    }
    TextWriter out;
    out.write_int(lines, 5);
    out.end_line();
    for (int s = 0; s < UINXMAX; ++s) {
        const uint8_t* rec = record_of_slot(static_cast<int16_t>(s));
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

bool UnitStore::unit_load_from(TextReader& in, LoadProblem* problem, UnitFileLayout* layout) {
    if (layout != nullptr) *layout = UnitFileLayout{};
    clear_units();
    m_bytes_used = 0;
    int32_t count = 0;
    const ReadResult got = in.read_number(count);
    if (got != ReadResult::ok) return refuse_count(problem, in, got);
    const int count_line = in.number_line();
    if (layout != nullptr) {
        layout->count_line = count_line;
        layout->count = count;
    }
    if (count > INT16_MAX) {
        return refuse(
            problem, count_line,
            "the count " + std::to_string(count) + " is more than " + std::to_string(INT16_MAX));
    }
    m_unit_count = static_cast<int16_t>(count);
    in.skip_line();
    if (count < 0) {
        return refuse(problem, count_line, "the count " + std::to_string(count) + " is negative");
    }

    uint32_t total = 0;
    for (int32_t u = 0; u < count; ++u) {
        // A unit that the file lacks, wholly or in part, fails the load: nothing is invented.
        int32_t value = 0;
        ReadResult r = in.read_number(value);
        if (r == ReadResult::end) {
            return refuse(problem, in.last_line(),
                          "the file ends after " + counted(u, "unit", "units") +
                              ", but its count line announces " + std::to_string(count));
        }
        if (r != ReadResult::ok) return refuse_not_number(problem, in, "the pin count of a unit");
        UnitPlace place;
        place.line = in.number_line();
        BYTETYP record;
        record[0] = static_cast<uint8_t>(value);
        const std::size_t length = unit_record_size(record[0]);
        total += static_cast<uint32_t>(length);
        m_bytes_used = static_cast<uint16_t>(total);
        if (total >= static_cast<uint32_t>(UNITMAX)) {
            return refuse(problem, place.line,
                          "the units up to this one need " + std::to_string(total) +
                              " bytes of the unit store, which holds fewer than " +
                              std::to_string(UNITMAX) + " (8 bytes a unit and 2 a pin)");
        }
        // Then the seven further head numbers and the pins, each kept as its low byte. The
        // third number of the head is the slot, taken whole.
        for (std::size_t k = 1; k < length; ++k) {
            r = in.read_number(value);
            if (r == ReadResult::end) {
                return refuse(problem, in.last_line(),
                              "the file ends inside the unit that starts on line " +
                                  std::to_string(place.line));
            }
            if (r != ReadResult::ok) {
                return refuse_not_number(problem, in,
                                         k < 8 ? "the head of a unit" : "a pin position");
            }
            record[k] = static_cast<uint8_t>(value);
            if (k == 2) {
                if (!valid_slot(value)) {
                    return refuse(problem, in.number_line(),
                                  "slot " + std::to_string(value) + " is not within 0 to " +
                                      std::to_string(UINXMAX - 1));
                }
                place.slot = value;
            }
            if (layout != nullptr && k >= 8 && (k - 8) % 2 == 0) {
                place.pin_line.push_back(in.number_line());
            }
        }
        in.skip_line();
        // The records so far lie one after the other from the start and stay below UNITMAX,
        // so this one fits behind them.
        if (!put_unit(static_cast<int16_t>(place.slot), record)) {
            return refuse(problem, place.line, "the unit store is full");
        }
        if (layout != nullptr) layout->units.push_back(std::move(place));
    }
    if (layout != nullptr) layout->left_over = lines_left_over(in);
    return true;
}

// --- unit-name table ----------------------------------------------------------------------

void UnitStore::clear_names() {
    for (int s = 0; s < UINXMAX; ++s) {
        m_name_table[static_cast<std::size_t>(s)].SYM.clear();
        m_name_table[static_cast<std::size_t>(s)].TYP = -1;
    }
}

std::string UnitStore::uname_file_bytes() const {
    TextWriter out;
    // As in the unit file, the count line is the number of entries that follow.
    out.write_int(units_in_use(), 5);
    out.end_line();
    for (int s = 0; s < UINXMAX; ++s) {
        if (!slot_in_use(s)) continue;
        out.write_int(s, 5);
        out.end_line();
        out.write_text(slot_name(s));
        out.end_line();
    }
    return out.bytes();
}

bool UnitStore::uname_load_from(TextReader& in, LoadProblem* problem, NameFileLayout* layout) {
    if (layout != nullptr) *layout = NameFileLayout{};
    clear_names();
    int32_t count = 0;
    const ReadResult got = in.read_number(count);
    if (got != ReadResult::ok) return refuse_count(problem, in, got);
    const int count_line = in.number_line();
    in.skip_line();
    if (layout != nullptr) {
        layout->count_line = count_line;
        layout->count = count;
    }
    if (count != 0 && (count < 0 || count > UNAME_COUNT_MAX)) {
        return refuse(problem, count_line,
                      "the count " + std::to_string(count) + " is not within 0 to " +
                          std::to_string(UNAME_COUNT_MAX));
    }
    for (int32_t k = 0; k < count; ++k) {
        // The slot number (the rest of its line is skipped), then the name line.
        int32_t slot = 0;
        const ReadResult r = in.read_number(slot);
        if (r == ReadResult::end) {
            return refuse(problem, in.last_line(),
                          "the file ends after " + counted(k, "name", "names") +
                              ", but its count line announces " + std::to_string(count));
        }
        if (r != ReadResult::ok) return refuse_not_number(problem, in, "a slot number");
        const int slot_line = in.number_line();
        if (!valid_slot(slot)) {
            return refuse(problem, slot_line,
                          "slot " + std::to_string(slot) + " is not within 0 to " +
                              std::to_string(UINXMAX - 1));
        }
        in.skip_line();
        // An entry whose name line the file lacks marks no slot in use.
        if (in.at_end()) {
            return refuse(problem, slot_line,
                          "the file ends before the name of slot " + std::to_string(slot));
        }
        if (layout != nullptr) layout->entries.push_back({slot, slot_line, in.line()});
        NAMEREC& entry = m_name_table[static_cast<std::size_t>(slot)];
        entry.SYM = in.read_line(SYMNAME_MAX);
        entry.TYP = 0;
    }
    if (layout != nullptr) layout->left_over = lines_left_over(in);
    return true;
}

bool UnitStore::name_in_use(const std::string& name) const {
    for (int s = 0; s < UINXMAX; ++s) {
        if (slot_in_use(s) && slot_name(s) == name) return true;
    }
    return false;
}

int16_t UnitStore::units_in_use() const {
    int16_t n = 0;
    for (int s = 0; s < UINXMAX; ++s) {
        if (slot_in_use(s)) ++n;
    }
    return n;
}

const std::string& UnitStore::slot_name(int slot) const {
    static const std::string none;
    if (slot < 0 || slot >= UINXMAX) return none;
    return m_name_table[static_cast<std::size_t>(slot)].SYM;
}

const NAMEREC& UnitStore::name_entry(int slot) const {
    static const NAMEREC none;
    if (slot < 0 || slot >= UINXMAX) return none;
    return m_name_table[static_cast<std::size_t>(slot)];
}

void UnitStore::set_name_entry(int slot, const NAMEREC& entry) {
    if (slot < 0 || slot >= UINXMAX) return;
    m_name_table[static_cast<std::size_t>(slot)] = entry;
}

void UnitStore::rename_slot(int slot, const std::string& name) {
    if (slot < 0 || slot >= UINXMAX) return;
    m_name_table[static_cast<std::size_t>(slot)].SYM = name;
}

}  // namespace korv
