// Unit store, unit file, unit-name table.
//
// A unit is a pin pattern: a pin count and the grid position of every pin. The records of
// the 1,000 slots are appended one after the other into UNITBUFF; UNITINDX gives, per slot,
// where its current record starts (FFFFh: no record). A record takes 8 + 2 x NUM bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/load_problem.h"
#include "store/textfile.h"

namespace korv {

// A grid position: column X, row Y.
struct LOCATION {
    uint8_t X;
    uint8_t Y;
};

// One unit record, byte for byte as it lies in the store.
struct UNITREC {
    uint8_t NUM;                    // number of pins
    uint8_t DMY[7];                 // head bytes no operation interprets
    std::array<LOCATION, 256> LOC;  // the pins in order
};
static_assert(sizeof(UNITREC) == 520, "UNITREC is 520 bytes");

// The record buffers passed to get_unit and put_unit.
using BYTETYP = std::array<uint8_t, 520>;

// Bytes a record of NUM pins takes in the store.
constexpr std::size_t unit_record_size(uint8_t NUM) {
    return 8 + 2 * std::size_t{NUM};
}
// A record as the 520 bytes of a record buffer, and back.
BYTETYP unitrec_to_bytes(const UNITREC& r);
UNITREC bytes_to_unitrec(const BYTETYP& b);

// One entry of the unit-name table.
struct NAMEREC {
    std::string SYM;   // the unit's name, at most 12 characters
    int16_t TYP = -1;  // -1: slot empty; 0: slot in use
};

constexpr int16_t UINXMAX = 1000;   // number of slots
constexpr int32_t UNITMAX = 32768;  // size of UNITBUFF
constexpr uint16_t UNIT_NONE = 0xFFFF;
constexpr std::size_t SYMNAME_MAX = 12;  // longest unit name
constexpr int16_t UNAME_COUNT_MAX = 1998;

// UNITLIB: unit store, unit file, unit-name table
class UnitStore {
  public:
    UnitStore();

    // --- what the screens, listings and commands read ---------------------------------------
    // True when slot (0 to 999) holds a unit: its name entry has TYP 0. The one test of a
    // slot in use; false for a slot outside 0 to 999.
    bool slot_in_use(int slot) const {
        return slot >= 0 && slot < UINXMAX &&
               m_name_table[static_cast<std::size_t>(slot)].TYP != -1;
    }
    // Slot's entry of the unit-name table (an empty one for a slot outside 0 to 999).
    const NAMEREC& name_entry(int slot) const;
    // Writes slot's entry of the unit-name table as it stands, without touching the slot's
    // record or the unit count (a name file may hold entries without records); nothing for
    // a slot outside 0 to 999.
    void set_name_entry(int slot, const NAMEREC& entry);
    // The name of slot's unit (the text stays after the unit is deleted; slot_in_use tells);
    // empty for a slot outside 0 to 999.
    const std::string& slot_name(int slot) const;
    // Gives the unit of slot (in use) a new name.
    void rename_slot(int slot, const std::string& name);
    // The units the store counts as in use (UNITCTR), and the bytes of records the unit file
    // held when loaded and the store has taken since (UNITTOTAL).
    int16_t unit_count() const { return m_unit_count; }
    uint16_t bytes_used() const { return m_bytes_used; }
    // Sets those two as a unit file's count line and a store that has taken records may
    // leave them, whatever the slots hold.
    void set_unit_count(int16_t count) { m_unit_count = count; }
    void set_bytes_used(uint16_t bytes) { m_bytes_used = bytes; }
    // Where the next record is appended in the record storage (PARTSPTR).
    uint16_t records_end() const { return m_records_end; }
    // The record storage and the slots' record positions, for comparing a store with
    // itself at another time.
    const std::array<uint8_t, UNITMAX>& record_storage() const { return m_records; }
    const std::array<uint16_t, UINXMAX>& unit_positions() const { return m_positions; }

    // Every slot without a record; the buffer empty; UNITCTR = 0.
    void clear_units();  // UNITINIT
    // Where slot's record starts (UNIT_NONE: no record, or a slot outside 0 to 999), and
    // pointing slot at the record at position.
    uint16_t unit_position(int16_t slot) const;               // GETUNITINDX
    void set_unit_position(int16_t slot, uint16_t position);  // PUTUNITINDX
    // The slot's current record for reading in place, or nullptr when it has none (or its
    // index does not point at a whole record inside UNITBUFF).
    const uint8_t* record_of_slot(int16_t slot) const;
    // Copies the slot's record (8 + 2 x NUM bytes) to the start of record; the rest of
    // record is not touched. False (record untouched) when the slot has no record.
    bool get_unit(int16_t slot, BYTETYP& record) const;  // GETUNIT
    // Appends the record and makes it the slot's current record. The records in use stay
    // below UNITMAX bytes in all (a unit file of 32,768 bytes of records does not load).
    // When it does not fit into the rest of UNITBUFF the buffer is first rebuilt from the
    // current records; when it still does not fit it is refused: false, the slot keeps its
    // old record.
    bool put_unit(int16_t slot, const BYTETYP& record);  // PUTUNIT

    // --- units as the unit commands make and remove them ----------------------------------
    // Sets up a new unit in slot: its name entry gets name and TYP 0, UNITCTR goes up by
    // one, and record is stored as the slot's record by put_unit. When put_unit refuses the
    // record (the store is full), the name entry and UNITCTR are put back as they were and
    // the result is false. Also false, with nothing changed, for a slot outside 0 to 999,
    // a slot already in use (TYP not -1) or a name longer than 12 characters.
    bool create_unit(int16_t slot, const std::string& name, const BYTETYP& record);
    // Deletes the unit of slot: TYP := -1 (the name text stays in SYM, as every reader looks
    // at TYP first), the slot's index entry := FFFFh (its record's bytes stay in UNITBUFF
    // until put_unit needs their space or the file is loaded again), UNITCTR := units_in_use().
    // A slot not in use is treated the same way; nothing for a slot outside 0 to 999.
    void delete_unit(int16_t slot);

    // --- the unit file, tezo.unt ----------------------------------------------------------
    // Empties the store, then loads the file, already opened (the data set loads it so;
    // tests and fuzzing too); false when it does not hold what its count line says, with
    // problem, when given, saying where and why; layout, when given, gets where each unit
    // and pin lies.
    bool unit_load_from(TextReader& in, LoadProblem* problem = nullptr,
                        UnitFileLayout* layout = nullptr);
    // The bytes of the unit file as a save writes them.
    std::string unit_file_bytes() const;

    // --- unit-name table, file tezo.nam ---------------------------------------------------
    void clear_names();  // UNAMEINIT
    // Empties the table, then loads tezo.nam, already opened, into it; problem and layout
    // as for unit_load_from.
    bool uname_load_from(TextReader& in, LoadProblem* problem = nullptr,
                         NameFileLayout* layout = nullptr);
    std::string uname_file_bytes() const;
    // True when a slot in use has exactly the given name.
    bool name_in_use(const std::string& name) const;  // UNITCHECK
    // Number of slots in use.
    int16_t units_in_use() const;  // UNITCOUNT

  private:
    friend class UnitHistory;  // puts slots and the unit count back as they were

    std::array<uint8_t, UNITMAX> m_records{};     // UNITBUFF
    std::array<uint16_t, UINXMAX> m_positions{};  // UNITINDX
    uint16_t m_records_end = 0;                   // PARTSPTR
    int16_t m_unit_count = 0;                     // UNITCTR
    uint16_t m_bytes_used = 0;                    // UNITTOTAL
    // The unit-name table (entries 0 to 999 are used).
    std::array<NAMEREC, 2000> m_name_table;  // UNITNAME

    // Rebuilds UNITBUFF from the current records, leaving out slot skip's record.
    void compact(int skip);
    // Bytes of the current records, leaving out slot skip's record.
    std::size_t live_bytes(int skip) const;
};

}  // namespace korv
