// The edit histories of the two stores: every change a command made, kept as a step that can
// be taken back (undo) and made again (redo), for the whole run.
//
// A history keeps a copy of the store as it last saw it. After a command, record() compares
// the store with that copy: what differs is one step, the part of the store before and after
// (for the library a run of consecutive entries, for the units the slots that changed). So
// a command is one step however many store operations it made (an import of 1,900 names is
// one), and no command has to tell the history what it did. Undo and redo put the part back
// through the stores' own fields, so the store afterwards equals the store it was, byte for
// byte in every file it writes.
//
// The steps of one history take at most kMemoryBound bytes; past that the oldest go first
// (the newest step is always kept).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "store/library.h"
#include "store/unit_store.h"

namespace korv {

// What an undo or a redo did.
struct HistoryMove {
    bool done = false;  // false: there was nothing to take back (or to make again)
    std::string label;  // the step's name: "DELETE 74LS00"
    int target = -1;    // the library entry or the unit slot the step changed
};

// The list of steps and where the run stands in it: steps before the position are done, the
// rest undone (they can be redone until a new change drops them). The clean position is where
// the store equals what was loaded or last saved; -1 when no position is.
template <class Step>
class StepList {
  public:
    static constexpr std::size_t kMemoryBound = std::size_t{16} << 20;  // 16 MiB

    void clear() {
        m_steps.clear();
        m_position = 0;
        m_clean = 0;
        m_bytes = 0;
    }
    // A new change: the undone steps are dropped, STEP (taking BYTES) is added, and the
    // oldest steps go while the steps together take more than the bound.
    void push(Step step, std::size_t bytes) {
        while (m_steps.size() > m_position) {
            m_bytes -= m_steps.back().bytes;
            m_steps.pop_back();
        }
        if (m_clean > static_cast<long>(m_position)) m_clean = -1;
        step.bytes = bytes;
        m_steps.push_back(std::move(step));
        m_bytes += bytes;
        ++m_position;
        while (m_bytes > kMemoryBound && m_steps.size() > 1) {
            m_bytes -= m_steps.front().bytes;
            m_steps.pop_front();
            --m_position;
            m_clean = m_clean > 0 ? m_clean - 1 : -1;
        }
    }
    bool can_undo() const { return m_position > 0; }
    bool can_redo() const { return m_position < m_steps.size(); }
    Step& to_undo() { return m_steps[m_position - 1]; }
    Step& to_redo() { return m_steps[m_position]; }
    void undone() { --m_position; }
    void redone() { ++m_position; }
    bool modified() const { return static_cast<long>(m_position) != m_clean; }
    void mark_clean() { m_clean = static_cast<long>(m_position); }
    // No position is known to hold what was loaded or saved.
    void forget_clean() { m_clean = -1; }
    std::size_t size() const { return m_steps.size(); }
    std::size_t position() const { return m_position; }
    std::size_t bytes() const { return m_bytes; }

  private:
    std::deque<Step> m_steps;
    std::size_t m_position = 0;
    long m_clean = 0;
    std::size_t m_bytes = 0;
};

// The history of the master library's entries.
class LibraryHistory {
  public:
    explicit LibraryHistory(Library& library) : m_library(library) {}

    // The library as it stands is the start: no steps, and it counts as unmodified.
    void reset();
    // Before an editor works on the library: when it is not what the history last saw (it
    // was loaded, or changed by something the history did not watch), the history starts
    // afresh from it, as old steps would no longer fit.
    void sync();
    // After a command: what it changed becomes one step, named COMMAND and the entry's
    // name ("DELETE 74LS00"). Nothing when nothing changed.
    void record(const std::string& command);
    HistoryMove undo();
    HistoryMove redo();
    // The library is not what was loaded or last saved, as far as the steps tell.
    bool modified() const { return m_steps.modified(); }
    // The library was saved: it is the unmodified state from now on.
    void mark_saved() { m_steps.mark_clean(); }
    bool can_undo() const { return m_steps.can_undo(); }
    bool can_redo() const { return m_steps.can_redo(); }
    std::size_t steps() const { return m_steps.size(); }
    std::size_t bytes() const { return m_steps.bytes(); }

    // One entry as the history sees it: where its record lies in SYMBUFF, and the record.
    struct Entry {
        uint16_t pos = SYM_NONE;
        SYMREC rec;
        bool operator==(const Entry& o) const {
            return pos == o.pos && rec.TYP == o.rec.TYP && rec.PAT == o.rec.PAT &&
                   rec.WOD == o.rec.WOD;
        }
    };
    // Entries FIRST to FIRST + before.size() - 1 were BEFORE and are AFTER (which may be
    // longer or shorter: the entries behind move up or down).
    struct Step {
        int first = 0;
        std::vector<Entry> before;
        std::vector<Entry> after;
        std::string label;
        std::size_t bytes = 0;
    };

  private:
    std::vector<Entry> read_entries() const;
    // Puts entries FIRST .. FIRST + from.size() - 1, now FROM, back to TO.
    void apply(int first, const std::vector<Entry>& from, const std::vector<Entry>& to);
    HistoryMove move(bool redo);

    Library& m_library;
    std::optional<std::vector<Entry>> m_seen;  // entries 1 to SYMCTRM - 1 as last seen
    StepList<Step> m_steps;
};

// The history of the unit store and the unit-name table together.
class UnitHistory {
  public:
    explicit UnitHistory(UnitStore& units) : m_units(units) {}

    void reset();
    void sync();
    // After a command: the slots it changed become one step, named by what happened to them
    // ("SETUP DIP14", "DELETE DIP14", "RENAME DIP14 TO DIP16", "EDIT DIP14"), or COMMAND
    // when one is given. Nothing when nothing changed.
    void record(const std::string& command = std::string());
    HistoryMove undo();
    HistoryMove redo();
    bool modified() const { return m_steps.modified(); }
    void mark_saved() { m_steps.mark_clean(); }
    bool can_undo() const { return m_steps.can_undo(); }
    bool can_redo() const { return m_steps.can_redo(); }
    std::size_t steps() const { return m_steps.size(); }
    std::size_t bytes() const { return m_steps.bytes(); }

    // One slot: its name entry and its record (empty: the slot has none).
    struct Slot {
        std::string SYM;
        int16_t TYP = -1;
        std::vector<uint8_t> record;
        bool operator==(const Slot&) const = default;
    };
    struct Change {
        int slot = 0;
        Slot before;
        Slot after;
    };
    struct Step {
        std::vector<Change> changes;
        int16_t count_before = 0;  // UNITCTR
        int16_t count_after = 0;
        std::string label;
        std::size_t bytes = 0;
    };

  private:
    struct Seen {
        std::vector<Slot> slots;
        int16_t count = 0;
    };
    Seen read_units() const;
    // Puts the slots of STEP to their state before (TO_BEFORE) or after; false, with the
    // store as it was, when the unit store refused a record.
    bool apply(const Step& step, bool to_before);
    HistoryMove move(bool redo);

    UnitStore& m_units;
    std::optional<Seen> m_seen;
    StepList<Step> m_steps;
};

}  // namespace korv
