// Master symbol library: the numbered list of names of the layout family, each with a kind
// and a number. Entries 1 to 49 are the reserved words, entries from 50 on part-type names
// bound to units. Records of 20 bytes are appended into SYMBUFF; SYMINDEX gives, per entry,
// where its record lies. The library file is tezo.lib.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/load_problem.h"
#include "store/textfile.h"

namespace korv {

// Kinds of library entries and of tokens; the numbers are written to the library file.
enum SYMBOL_SET : uint8_t {
    PLUS = 0,
    MINUS = 1,
    STAR = 2,
    SLASH = 3,
    ANPASUND = 4,
    PARSENT = 5,
    QUESTION = 6,
    PERIOD = 7,
    COMMA = 8,
    SEMICOLON = 9,
    COLON = 10,
    ARROW = 11,
    DPERIOD = 12,
    EQUAL = 13,
    LPAREN = 14,
    RPAREN = 15,
    LLPAREN = 16,
    RLPAREN = 17,
    LBRACKET = 18,
    RBRACKET = 19,
    COMMENTSYM = 20,
    STRINGSYM = 21,
    EOFSYM = 22,
    IDSYM = 23,
    LABELSYM = 24,
    CHARSYM = 25,
    NUMERICSYM = 26,
    CAMCOM = 27,
    CAMPAT = 28,
    UNKNOWN = 29,
};

// One library entry.
struct SYMREC {
    uint8_t TYP = 0;  // a SYMBOL_SET value (any byte as read from the file)
    int16_t PAT = 0;  // the unit slot bound (-1: none), or the value a word carries
    std::string WOD;  // the name, at most 16 characters kept (15 from the file)
};

constexpr int16_t SYMMAX = 1999;  // entry numbers lie below it
// The largest SYMCTRM. It is written as the count line of tezo.lib, and the loaders of the
// family refuse a count of 1999 or more, so the library is full at 1,997 entries (numbers 1
// to 1997): a library saved full still loads, here and in every other program.
constexpr uint16_t SYMCTRM_MAX = SYMMAX - 1;
constexpr std::size_t SYMLENGTH = 15;
constexpr int16_t SYSTEMSYM = 50;        // first entry of the library proper
constexpr std::size_t SYMREC_SIZE = 20;  // bytes of a record in SYMBUFF
constexpr std::size_t SYMWOD_MAX = 16;   // characters a record can hold
constexpr std::size_t SYMBUFF_SIZE = 53248;
constexpr std::size_t SYMBUFF_START = 16;  // records start after the first 16 bytes
constexpr std::size_t SYMBUFF_RECORDS = (SYMBUFF_SIZE - SYMBUFF_START) / SYMREC_SIZE;  // 2661
constexpr uint16_t SYM_NONE = 0xFFFF;

// SYMBOL
class Library {
  public:
    Library();

    // The number the next appended entry gets (SYMCTRM): the entries are 1 to
    // next_entry() - 1, the library proper SYSTEMSYM to next_entry() - 1.
    int next_entry() const { return m_next_entry; }
    // The entries of the library proper (the parts).
    int part_count() const { return m_next_entry - SYSTEMSYM; }
    // The bytes of record storage used (SYMPTR): the next record is written there.
    uint16_t bytes_used() const { return m_records_end; }
    // The record storage and the entries' record positions, for comparing a library with
    // itself at another time.
    const std::array<uint8_t, SYMBUFF_SIZE>& record_storage() const { return m_records; }
    const std::array<uint16_t, SYMMAX>& entry_positions() const { return m_positions; }
    // The list ends before entry (1 to next_entry()): entries entry to next_entry() - 1 leave
    // it, their records stay in storage as after erase_entry. cut_at(1) leaves no entries,
    // also in a library never loaded. Nothing for another entry.
    void cut_at(int entry);
    // Record storage counts as used up to position (SYMBUFF_START to SYMBUFF_SIZE), as if
    // records had been appended that far: what a library near its storage limit holds.
    void set_bytes_used(uint16_t position);

    // Copies entry to record; nothing when entry is not below 1999 (or has no record).
    void get_entry(int16_t entry, SYMREC& record) const;  // SYMGETMASTER
    // Overwrites entry's record in place; nothing when entry is not below 1999.
    void put_entry(int16_t entry, const SYMREC& record);  // SYMPUTMASTER
    // Appends record as entry SYMCTRM and returns its number; -1 and nothing changed when
    // the library is full (SYMCTRM = SYMCTRM_MAX) or the record storage is used up.
    int16_t add_entry(const SYMREC& record);  // SYMADDMASTER
    // Appends a copy of record as entry (whose index element the caller has freed) and
    // increments SYMCTRM; false and nothing changed when entry is not below 1999, the
    // library is full or the record storage is used up. Test can_append() before moving
    // index elements.
    bool append_entry(int16_t entry, const SYMREC& record);  // SYMAPEMASTER
    // True when one more entry can be appended (count and record storage).
    bool can_append() const;
    // Where entry's record lies in the record storage (SYM_NONE for an entry not below 1999),
    // and pointing entry at the record at position.
    uint16_t entry_position(int16_t entry) const;                   // GETSYMINDEX
    uint16_t set_entry_position(int16_t entry, uint16_t position);  // PUTSYMINDEX
    // The highest-numbered entry whose WOD equals name exactly, or -1; on a hit unit := its
    // PAT and kind := its TYP. Answered from the name index in constant time.
    int16_t search_name(const std::string& name, int16_t& unit,
                        SYMBOL_SET& kind) const;  // SYMSEARCHMASTER
    // The same answer by comparing name with every entry from SYMCTRM - 1 down to 1.
    int16_t search_master_linear(const std::string& name, int16_t& unit, SYMBOL_SET& kind) const;

    // --- entries as the library editor inserts and deletes them ----------------------------
    // Inserts r as entry n of the library proper: entries n to SYMCTRM - 1 move up by one
    // number (index elements n to SYMCTRM - 1 go to n + 1 to SYMCTRM), then append_entry
    // (n, r) appends the record, points index element n at it and increments SYMCTRM; n =
    // SYMCTRM appends after the last entry. False, with nothing changed, when n is not within
    // SYSTEMSYM to SYMCTRM or !can_append() (the library full or the record storage used
    // up); should the append be refused all the same, the entries are moved back.
    bool insert_entry(int16_t n, const SYMREC& r);
    // Deletes entry n of the library proper: SYMCTRM goes down by one and entries n + 1 to
    // the old SYMCTRM - 1 move down by one number. The record stays in SYMBUFF until the
    // library is saved and loaded again (SYMPTR does not change), and index element SYMCTRM,
    // now past the last entry, keeps what it held. False, with nothing changed, when n is
    // not an entry from SYSTEMSYM to SYMCTRM - 1.
    bool erase_entry(int16_t n);
    // The entries of the library proper (from SYSTEMSYM on) bound to unit slot SLOT.
    int entries_using_unit(int16_t slot) const;

    // The loader's work on tezo.lib, already opened (the data set loads it so; tests and
    // fuzzing too): false when it does not hold what its count line says, with problem,
    // when given, saying where and why; layout, when given, gets where each entry lies.
    bool lib_load_from(TextReader& in, LoadProblem* problem = nullptr,
                       LibraryLayout* layout = nullptr);
    // The bytes of tezo.lib as a save writes them.
    std::string lib_file_bytes() const;

  private:
    friend class LibraryHistory;  // puts runs of entries back as they were

    std::array<uint16_t, SYMMAX> m_positions{};     // SYMINDEX
    std::array<uint8_t, SYMBUFF_SIZE> m_records{};  // SYMBUFF
    uint16_t m_records_end = SYMBUFF_START;         // SYMPTR
    uint16_t m_next_entry = 0;                      // SYMCTRM

    bool record_at(uint16_t pos) const {
        return pos >= SYMBUFF_START && pos + SYMREC_SIZE <= SYMBUFF_SIZE;
    }
    void write_record(uint16_t pos, const SYMREC& r);
    SYMREC read_record(uint16_t pos) const;
    // The hit of a search: unit and kind from entry n's record.
    int16_t found_entry(int n, int16_t& unit, SYMBOL_SET& kind) const;

    // --- the name index ---------------------------------------------------------------------
    // The numbers of entries 1 to SYMCTRM - 1 that have a record, by the name the record
    // holds, so that a search (every word of an error list, every name it adds) takes
    // constant time. The library's own appends, inserts and erases keep it in step; other
    // changes of records or index elements drop it, and the next search builds it again.
    // It also goes when SYMCTRM or SYMPTR no longer hold what it was built for; SYMINDEX and
    // SYMBUFF are written through the member functions only.
    struct NameIndex {
        std::unordered_map<std::string, std::vector<int16_t>> numbers;  // ascending
        bool valid = false;
        uint16_t ctrm = 0;     // SYMCTRM it stands for
        uint16_t ptr = 0;      // SYMPTR it stands for
        uint16_t top_pos = 0;  // the highest record position an indexed entry uses
    };
    bool index_current() const {
        return m_names.valid && m_names.ctrm == m_next_entry && m_names.ptr == m_records_end;
    }
    void index_build() const;
    void index_drop() { m_names.valid = false; }
    // Whether a record newly written at pos leaves every indexed record untouched.
    bool index_clear_of(uint16_t pos) const {
        return m_names.top_pos == 0 || std::size_t{m_names.top_pos} + SYMREC_SIZE <= pos;
    }
    // Entry n, the new last entry, got the fresh record at pos.
    void index_appended(int16_t n, uint16_t pos);
    // Entry n was inserted with a fresh record at pos; the entries from n on moved up.
    void index_inserted(int16_t n, uint16_t pos);
    // Entry n, whose record held name (had_record: it had one), was erased; the entries
    // after it moved down.
    void index_erased(int16_t n, bool had_record, const std::string& name);

    mutable NameIndex m_names;
};

}  // namespace korv
