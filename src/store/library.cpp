/*
 * Keeps a numbered list of names in which an entry number leads through m_positions to a 20-byte
 * record in m_records. New records go to the end of the storage, while inserting and erasing move
 * only positions, so an erased entry's bytes stay behind. Searches by name use a hash index; a
 * change of the list either carries it along or leaves it out of date, and the next search then
 * rebuilds it. Loading replaces the list from text, and lib_file_bytes writes that form back.
 */
#include "store/library.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/text.h"
#include "store/disk_copy.h"

namespace korv {

namespace {

bool valid_entry(int16_t n) {
    return n >= 0 && n < SYMMAX;
}

}  // namespace

Library::Library() {
    m_positions.fill(SYM_NONE);
}

void Library::cut_at(int entry) {
    // 1 is let through even while m_next_entry is still 0. The index needs no drop: once the end
    // moves, its ctrm differs from m_next_entry and index_current() is false.
    if (entry < 1 || (entry > m_next_entry && entry != 1)) return;
    m_next_entry = static_cast<uint16_t>(entry);
}

void Library::set_bytes_used(uint16_t position) {
    if (position < SYMBUFF_START || position > SYMBUFF_SIZE) return;
    m_records_end = position;
}

// A record is TYP, PAT (low byte first), the length of WOD and its 16 characters, those
// after the name 0.
void Library::write_record(uint16_t pos, const SYMREC& r) {
    uint8_t* p = m_records.data() + pos;
    // The detour over uint16_t keeps the bits of a negative PAT: -1 is stored as FF FF, 300 as 2C
    // 01, which read_record joins again as 44 + 1 * 256.
    const auto pat = static_cast<uint16_t>(r.PAT);
    p[0] = r.TYP;
    p[1] = static_cast<uint8_t>(pat & 0xFF);
    p[2] = static_cast<uint8_t>(pat >> 8);
    const std::size_t len = std::min(r.WOD.size(), SYMWOD_MAX);
    p[3] = static_cast<uint8_t>(len);
    // Clearing all 16 characters first keeps the tail of a longer name out of a record that
    // put_entry writes over.
    std::memset(p + 4, 0, SYMWOD_MAX);
    std::memcpy(p + 4, r.WOD.data(), len);
}

SYMREC Library::read_record(uint16_t pos) const {
    const uint8_t* p = m_records.data() + pos;
    SYMREC r;
    r.TYP = p[0];
    r.PAT = static_cast<int16_t>(static_cast<uint16_t>(p[1] | (p[2] << 8)));
    const std::size_t len = std::min<std::size_t>(p[3], SYMWOD_MAX);
    r.WOD.assign(reinterpret_cast<const char*>(p + 4), len);
    return r;
}

void Library::get_entry(int16_t entry, SYMREC& record) const {
    if (!valid_entry(entry)) return;
    const uint16_t pos = m_positions[static_cast<std::size_t>(entry)];
    // record then keeps what the caller put in it; entries_using_unit and lib_file_bytes count on
    // that.
    if (!record_at(pos)) return;
    record = read_record(pos);
}

void Library::put_entry(int16_t entry, const SYMREC& record) {
    if (!valid_entry(entry)) return;
    const uint16_t pos = m_positions[static_cast<std::size_t>(entry)];
    if (!record_at(pos)) return;
    write_record(pos, record);
    index_drop();  // the record may be shared by other index elements
}

bool Library::can_append() const {
    return m_next_entry < SYMCTRM_MAX && std::size_t{m_records_end} + SYMREC_SIZE <= SYMBUFF_SIZE;
}

int16_t Library::add_entry(const SYMREC& record) {
    if (!can_append()) return -1;
    const auto n = static_cast<int16_t>(m_next_entry);
    const uint16_t pos = m_records_end;
    // Asked first, because the lines below change the count and the storage end that
    // index_current() compares.
    const bool indexed = index_current();
    write_record(pos, record);
    m_positions[static_cast<std::size_t>(n)] = pos;
    m_records_end = static_cast<uint16_t>(m_records_end + SYMREC_SIZE);
    ++m_next_entry;
    if (indexed) index_appended(n, pos);
    return n;
}

// The number is the caller's, and m_next_entry grows by one whatever it is, so the list is whole
// only if the positions from entry on were moved up before, as insert_entry does.
bool Library::append_entry(int16_t entry, const SYMREC& record) {
    if (!valid_entry(entry) || !can_append()) return false;
    write_record(m_records_end, record);
    m_positions[static_cast<std::size_t>(entry)] = m_records_end;
    m_records_end = static_cast<uint16_t>(m_records_end + SYMREC_SIZE);
    ++m_next_entry;
    index_drop();  // the caller moved index elements as it saw fit
    return true;
}

uint16_t Library::entry_position(int16_t entry) const {
    return valid_entry(entry) ? m_positions[static_cast<std::size_t>(entry)] : SYM_NONE;
}

uint16_t Library::set_entry_position(int16_t entry, uint16_t position) {
    if (!valid_entry(entry)) return SYM_NONE;
    m_positions[static_cast<std::size_t>(entry)] = position;
    index_drop();
    return position;
}

bool Library::insert_entry(int16_t n, const SYMREC& r) {
    if (n < SYSTEMSYM || n > static_cast<int>(m_next_entry) || !can_append()) return false;
    const int last = m_next_entry;  // the index element that the move fills
    const uint16_t last_held = m_positions[static_cast<std::size_t>(last)];
    const bool indexed = index_current();
    const uint16_t pos = m_records_end;
    // Entries from n on move up by one number; n's index element is then free.
    for (int i = last; i >= n + 1; --i) {
        // Going down from the top copies each element before it is overwritten: inserting 58 with
        // m_next_entry at 60 copies 59 to 60, then 58 to 59.
        m_positions[static_cast<std::size_t>(i)] = m_positions[static_cast<std::size_t>(i - 1)];
    }
    if (append_entry(n, r)) {
        // append_entry has dropped the index, so the state noted before the move decides; pos is
        // the old storage end, where the new record now lies.
        if (indexed) index_inserted(n, pos);
        return true;
    }
    // Refused by the store after all: the entries move back so that none is lost.
    for (int i = n; i < last; ++i) {
        m_positions[static_cast<std::size_t>(i)] = m_positions[static_cast<std::size_t>(i + 1)];
    }
    m_positions[static_cast<std::size_t>(last)] = last_held;
    return false;
}

bool Library::erase_entry(int16_t n) {
    if (n < SYSTEMSYM || n >= static_cast<int>(m_next_entry)) return false;
    const bool indexed = index_current();
    const uint16_t pos = m_positions[static_cast<std::size_t>(n)];
    const bool had_record = record_at(pos);
    // The name is read while element n still leads to the record; after the move that element
    // belongs to the next entry.
    const std::string name = had_record ? read_record(pos).WOD : std::string();
    // The entries after n move down by one number.
    m_next_entry = static_cast<uint16_t>(m_next_entry - 1);
    for (int i = n; i < static_cast<int>(m_next_entry); ++i) {
        m_positions[static_cast<std::size_t>(i)] = m_positions[static_cast<std::size_t>(i + 1)];
    }
    if (indexed) index_erased(n, had_record, name);
    return true;
}

int Library::entries_using_unit(int16_t slot) const {
    int users = 0;
    const int end = std::min<int>(m_next_entry, SYMMAX);
    for (int n = SYSTEMSYM; n < end; ++n) {
        SYMREC r;
        r.PAT = -1;  // an entry without a record uses nothing
        get_entry(static_cast<int16_t>(n), r);
        if (r.PAT == slot) ++users;
    }
    return users;
}

int16_t Library::found_entry(int n, int16_t& unit, SYMBOL_SET& kind) const {
    // The position is not tested here: both searches pass only numbers whose record has passed
    // record_at.
    const SYMREC r = read_record(m_positions[static_cast<std::size_t>(n)]);
    unit = r.PAT;
    kind = static_cast<SYMBOL_SET>(r.TYP);
    return static_cast<int16_t>(n);
}

int16_t Library::search_name(const std::string& name, int16_t& unit, SYMBOL_SET& kind) const {
    // A record holds 16 characters at most, so a longer name cannot match and need not cost a
    // rebuild of the index.
    if (m_next_entry <= 1 || name.size() > SYMWOD_MAX) return -1;
    if (!index_current()) index_build();
    const auto it = m_names.numbers.find(name);
    if (it == m_names.numbers.end() || it->second.empty()) return -1;
    // The numbers under a name are ascending, so the last one is the highest: of {12, 60} the hit
    // is 60.
    return found_entry(it->second.back(), unit, kind);
}

int16_t Library::search_master_linear(const std::string& name, int16_t& unit,
                                      SYMBOL_SET& kind) const {
    if (m_next_entry <= 1) return -1;
    const int top = std::min<int>(m_next_entry - 1, SYMMAX - 1);
    // Running downwards makes the first hit the highest number, as in search_name. The index is
    // neither read nor built, and comparing the bytes in place spares a SYMREC per entry.
    for (int n = top; n >= 1; --n) {
        const uint16_t pos = m_positions[static_cast<std::size_t>(n)];
        if (!record_at(pos)) continue;
        const uint8_t* p = m_records.data() + pos;
        const std::size_t len = std::min<std::size_t>(p[3], SYMWOD_MAX);
        if (len == name.size() && std::memcmp(name.data(), p + 4, len) == 0) {
            return found_entry(n, unit, kind);
        }
    }
    return -1;
}

// --- the name index -----------------------------------------------------------------------

void Library::index_build() const {
    m_names.numbers.clear();
    m_names.top_pos = 0;
    const int top = std::min<int>(m_next_entry - 1, SYMMAX - 1);
    // Counting up leaves each list ascending, which back() in search_name and lower_bound in
    // index_inserted need.
    for (int n = 1; n <= top; ++n) {
        const uint16_t pos = m_positions[static_cast<std::size_t>(n)];
        if (!record_at(pos)) continue;
        const uint8_t* p = m_records.data() + pos;
        const std::size_t len = std::min<std::size_t>(p[3], SYMWOD_MAX);
        m_names.numbers[std::string(reinterpret_cast<const char*>(p + 4), len)].push_back(
            static_cast<int16_t>(n));
        m_names.top_pos = std::max(m_names.top_pos, pos);
    }
    m_names.ctrm = m_next_entry;
    m_names.ptr = m_records_end;
    m_names.valid = true;
}

void Library::index_appended(int16_t n, uint16_t pos) {
    // An entry 0 is never searched; a record written over an indexed one changes its name.
    if (!index_clear_of(pos)) {
        // set_bytes_used can move the storage end back below records in use. With top_pos at 216 a
        // record at 236 is clear, but one at 216 replaces an indexed record, whose old name would
        // stay in the index.
        index_drop();
        return;
    }
    if (n >= 1) {
        m_names.numbers[read_record(pos).WOD].push_back(n);  // the highest number yet
        m_names.top_pos = pos;
    }
    m_names.ctrm = m_next_entry;
    m_names.ptr = m_records_end;
}

void Library::index_inserted(int16_t n, uint16_t pos) {
    if (!index_clear_of(pos)) {
        index_drop();
        return;
    }
    // The numbers are raised before n is added, or the new entry would be raised too. For a name
    // held by {12, 50, 60}, inserting 50 gives {12, 51, 61} and then {12, 50, 51, 61}.
    for (auto& [name, numbers] : m_names.numbers) {
        for (int16_t& k : numbers)
            if (k >= n) ++k;
    }
    std::vector<int16_t>& numbers = m_names.numbers[read_record(pos).WOD];
    numbers.insert(std::lower_bound(numbers.begin(), numbers.end(), n), n);
    m_names.top_pos = pos;
    m_names.ctrm = m_next_entry;
    m_names.ptr = m_records_end;
    m_names.valid = true;  // SYMAPEMASTER, which made the entry, dropped it
}

void Library::index_erased(int16_t n, bool had_record, const std::string& name) {
    if (had_record) {
        const auto it = m_names.numbers.find(name);
        if (it != m_names.numbers.end()) {
            std::vector<int16_t>& numbers = it->second;
            // n leaves its list before the later numbers are lowered; the other way round, an
            // entry n + 1 of the same name would become n and go with it. Erasing 55 turns {55,
            // 58} into {58}, then {57}.
            numbers.erase(std::remove(numbers.begin(), numbers.end(), n), numbers.end());
            if (numbers.empty()) m_names.numbers.erase(it);
        }
    }
    for (auto& [key, numbers] : m_names.numbers) {
        for (int16_t& k : numbers)
            if (k > n) --k;
    }
    // ptr stays as it is, because erasing frees no storage. top_pos may now lie above the records
    // still indexed, which at worst makes a later append drop the index.
    m_names.ctrm = m_next_entry;
}

// --- tezo.lib -----------------------------------------------------------------------------

bool Library::lib_load_from(TextReader& in, LoadProblem* problem, LibraryLayout* layout) {
    if (layout != nullptr) *layout = LibraryLayout{};
    int32_t count = 0;
    const ReadResult got = in.read_number(count);
    if (got != ReadResult::ok) return refuse_count(problem, in, got);
    const int count_line = in.number_line();
    in.skip_line();
    if (layout != nullptr) {
        layout->count_line = count_line;
        layout->count = count;
    }
    // This test comes before the reset, so a count out of range leaves the library as it was; a
    // refusal further down leaves the entries read so far in the list.
    if (count < 0 || count >= SYMMAX) {
        return refuse(problem, count_line,
                      "the count " + std::to_string(count) + " is not within 0 to " +
                          std::to_string(SYMMAX - 1));
    }
    index_drop();
    m_positions.fill(SYM_NONE);
    m_records_end = SYMBUFF_START;
    m_next_entry = 1;
    // The count is the next free number, one more than the entries: 60 announces 59, while 0 and 1
    // both announce none.
    const int32_t entries = std::max<int32_t>(count - 1, 0);
    if (layout != nullptr) layout->entry_line.assign(static_cast<std::size_t>(entries) + 1, 0);
    for (int32_t k = 1; k <= entries; ++k) {
        // An entry line that the file lacks fails the load: no entry is made up.
        int32_t kind = 0;
        int32_t unit = 0;
        int entry_line = 0;
        for (auto [value, what] : {std::pair{&kind, "the kind of an entry"},
                                   std::pair{&unit, "the unit number of an entry"}}) {
            const ReadResult r = in.read_number(*value);
            if (r == ReadResult::end) {
                // With a count of 10 and the end met in the fourth entry, the reason reads "the
                // file ends after 3 entries, but its count line (10) announces 9".
                return refuse(problem, in.last_line(),
                              "the file ends after " + counted(k - 1, "entry", "entries") +
                                  ", but its count line (" + std::to_string(count) +
                                  ") announces " + std::to_string(entries));
            }
            if (r != ReadResult::ok) return refuse_not_number(problem, in, what);
            if (value == &kind) entry_line = in.number_line();
        }
        if (layout != nullptr) layout->entry_line[static_cast<std::size_t>(k)] = entry_line;
        // The name: at most 15 characters of the rest of the line, from its first character
        // that is neither a blank nor a TAB.
        const std::string rest = in.read_line();
        SYMREC record;
        record.TYP = static_cast<uint8_t>(kind);
        record.PAT = static_cast<int16_t>(unit);
        // first_non_blank counts from 1 and substr from 0, hence the - 1.
        record.WOD = rest.substr(static_cast<std::size_t>(first_non_blank(rest) - 1), SYMLENGTH);
        // The range of the count keeps this from happening under the present limits: 1997 records
        // take 39,940 of the 53,232 bytes.
        if (add_entry(record) == -1) {
            return refuse(problem, entry_line, "the library storage is full");
        }
    }
    if (layout != nullptr) layout->left_over = lines_left_over(in);
    return true;
}

std::string Library::lib_file_bytes() const {
    TextWriter out;
    out.write_int(m_next_entry, 8);
    out.end_line();
    for (int n = 1; n < m_next_entry && n < SYMMAX; ++n) {
        // A fresh record per turn: an entry without one is written as kind 0, unit 0 and an empty
        // name, so its line still exists and the entries after it keep their numbers on loading.
        SYMREC r;
        get_entry(static_cast<int16_t>(n), r);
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

}  // namespace korv
