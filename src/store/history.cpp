/*
 * Turns differences between snapshots of a store into undo steps and replays them in either
 * direction. In both histories the snapshot m_seen is the baseline: sync() checks it before
 * editing, record() compares the store with it after a command, and undo() and redo() go through
 * move(), which picks the step and the side to restore and hands them to apply(). apply() changes
 * store and snapshot together, so the next comparison does not mistake an undo for a new change.
 * Without a snapshot record() only takes one, so sync() or reset() must come before the first
 * command that is to be undoable.
 */
#include "store/history.h"

#include <algorithm>
#include <cstring>

namespace korv {

namespace {

// Bytes a step holds beyond its fixed part, as near as it matters for the bound.
std::size_t entry_bytes(const LibraryHistory::Entry& e) {
    return sizeof(LibraryHistory::Entry) + e.rec.WOD.capacity();
}

std::size_t slot_bytes(const UnitHistory::Slot& s) {
    return sizeof(UnitHistory::Slot) + s.SYM.capacity() + s.record.capacity();
}

// TYP -1 marks a free slot; record() tells a setup from a delete by it.
bool in_use(const UnitHistory::Slot& s) {
    return s.TYP != -1;
}

}  // namespace

// --- library ---------------------------------------------------------------------------------

std::vector<LibraryHistory::Entry> LibraryHistory::read_entries() const {
    std::vector<Entry> entries;
    const int last = std::min<int>(m_library.m_next_entry, SYMMAX);
    // Clamped at 0 because a next entry of 0 would give -1, which as size_t is an enormous
    // reservation.
    entries.reserve(static_cast<std::size_t>(std::max(last - 1, 0)));
    for (int n = 1; n < last; ++n) {
        Entry e;
        e.pos = m_library.entry_position(static_cast<int16_t>(n));
        m_library.get_entry(static_cast<int16_t>(n), e.rec);
        entries.push_back(std::move(e));
    }
    return entries;
}

void LibraryHistory::reset() {
    m_seen = read_entries();
    m_steps.clear();
}

void LibraryHistory::sync() {
    if (!m_seen) {
        reset();
    } else if (*m_seen != read_entries()) {
        // Changed behind the history's back: what it is now was never loaded or saved.
        reset();
        // This has to follow reset(), whose clear() makes position 0 the clean one; the other
        // order would report the changed library as unmodified.
        m_steps.forget_clean();
    }
}

void LibraryHistory::record(const std::string& command) {
    if (!m_seen) {
        reset();
        // With nothing to compare against, this command's change becomes part of the baseline and
        // can't be undone.
        return;
    }
    std::vector<Entry> now = read_entries();
    const std::vector<Entry>& was = *m_seen;
    // The changed run: what lies between the equal beginning and the equal end.
    std::size_t head = 0;
    while (head < was.size() && head < now.size() && was[head] == now[head]) ++head;
    // The tail stops where the head ended, so the two never share an entry. Deleting c from a b c
    // d e gives head 2 and tail 2: before is c, after is empty and first is 3.
    std::size_t tail = 0;
    while (tail < was.size() - head && tail < now.size() - head &&
           was[was.size() - 1 - tail] == now[now.size() - 1 - tail]) {
        ++tail;
    }
    if (head == was.size() && head == now.size()) return;  // nothing changed
    Step step;
    step.first = static_cast<int>(head) + 1;  // entries are numbered from 1
    step.before.assign(was.begin() + static_cast<long>(head), was.end() - static_cast<long>(tail));
    step.after.assign(now.begin() + static_cast<long>(head), now.end() - static_cast<long>(tail));

    // The name: the command and the entry it worked on.
    std::string label = command;
    auto add = [&label](const std::string& part) {
        if (!label.empty()) label += ' ';
        label += part;
    };
    // One entry replaced by one of another name reads as a rename. A net gain of two or more gives
    // a count, so 1,900 entries added to none read "(1900 NAMES)". Otherwise the first entry of
    // the run stands for all of it, taken from before when nothing is left in after.
    if (step.before.size() == 1 && step.after.size() == 1 &&
        step.before[0].rec.WOD != step.after[0].rec.WOD) {
        add(step.before[0].rec.WOD + " TO " + step.after[0].rec.WOD);
    } else if (step.after.size() > step.before.size() + 1) {
        add("(" + std::to_string(step.after.size() - step.before.size()) + " NAMES)");
    } else if (!step.after.empty()) {
        add(step.after.front().rec.WOD);
    } else if (!step.before.empty()) {
        add(step.before.front().rec.WOD);
    }
    step.label = label;

    // Summed before the push, because the move there empties the step's vectors.
    std::size_t bytes = sizeof(Step) + step.label.capacity();
    for (const Entry& e : step.before) bytes += entry_bytes(e);
    for (const Entry& e : step.after) bytes += entry_bytes(e);
    m_steps.push(std::move(step), bytes);
    m_seen = std::move(now);
}

// Expects the entries from first on to equal from; nothing here checks it. To put back one deleted
// entry 3 when m_next_entry is 5, old_end is 3 and new_end 4: the positions of entries 3 and 4 go
// to 4 and 5, and m_next_entry becomes 6.
void LibraryHistory::apply(int first, const std::vector<Entry>& from,
                           const std::vector<Entry>& to) {
    const int count = m_library.m_next_entry;
    const int old_end = first + static_cast<int>(from.size());
    const int new_end = first + static_cast<int>(to.size());
    // The entries behind the run keep their records and move to their new numbers.
    std::vector<uint16_t> behind;
    // Collected before any write, since a longer run overwrites the positions of the entries
    // behind it.
    for (int n = old_end; n < count; ++n)
        behind.push_back(m_library.entry_position(static_cast<int16_t>(n)));
    for (std::size_t i = 0; i < to.size(); ++i) {
        const auto n = static_cast<int16_t>(first + static_cast<int>(i));
        m_library.set_entry_position(n, to[i].pos);
        // The record as it was: a rename or a new unit wrote over it in place.
        m_library.put_entry(n, to[i].rec);
    }
    for (std::size_t i = 0; i < behind.size(); ++i) {
        m_library.set_entry_position(static_cast<int16_t>(new_end + static_cast<int>(i)),
                                     behind[i]);
    }
    m_library.m_next_entry = static_cast<uint16_t>(count + new_end - old_end);
    // The same splice on the snapshot, where entry first sits at index first - 1. Without it the
    // next sync() would see a difference and drop all steps.
    if (m_seen) {
        auto at = m_seen->begin() + (first - 1);
        at = m_seen->erase(at, at + static_cast<long>(from.size()));
        m_seen->insert(at, to.begin(), to.end());
    }
}

HistoryMove LibraryHistory::move(bool redo) {
    HistoryMove result;
    if (!m_seen) return result;
    if (redo ? !m_steps.can_redo() : !m_steps.can_undo()) return result;
    const Step& step = redo ? m_steps.to_redo() : m_steps.to_undo();
    const std::vector<Entry>& from = redo ? step.before : step.after;
    const std::vector<Entry>& to = redo ? step.after : step.before;
    // A library that grew past its limit meanwhile cannot take the entries back.
    const int grown = static_cast<int>(to.size()) - static_cast<int>(from.size());
    // Refusing here leaves library and step position untouched, so the same move can be tried
    // again later.
    if (static_cast<int>(m_library.m_next_entry) + grown > static_cast<int>(SYMCTRM_MAX))
        return result;
    apply(step.first, from, to);
    result.done = true;
    result.label = step.label;
    // The cursor goes to the first entry of the run, or, when the run is gone, to the entry
    // now in its place (the one before it at the end of the list).
    result.target = std::min<int>(step.first, static_cast<int>(m_library.m_next_entry) - 1);
    if (redo) {
        m_steps.redone();
    } else {
        m_steps.undone();
    }
    return result;
}

HistoryMove LibraryHistory::undo() {
    return move(false);
}

HistoryMove LibraryHistory::redo() {
    return move(true);
}

// --- units -----------------------------------------------------------------------------------

UnitHistory::Seen UnitHistory::read_units() const {
    // A slot's index is its identity, so free slots are kept too and two snapshots can be compared
    // index by index.
    Seen seen;
    seen.slots.resize(UINXMAX);
    for (int s = 0; s < UINXMAX; ++s) {
        const NAMEREC& name = m_units.m_name_table[static_cast<std::size_t>(s)];
        Slot& slot = seen.slots[static_cast<std::size_t>(s)];
        slot.SYM = name.SYM;
        slot.TYP = name.TYP;
        if (const uint8_t* rec = m_units.record_of_slot(static_cast<int16_t>(s))) {
            // The record's length follows from its first byte; a slot without a record keeps an
            // empty vector, which apply() reads as "remove the record".
            slot.record.assign(rec, rec + unit_record_size(rec[0]));
        }
    }
    seen.count = m_units.m_unit_count;
    return seen;
}

void UnitHistory::reset() {
    m_seen = read_units();
    m_steps.clear();
}

void UnitHistory::sync() {
    if (!m_seen) {
        reset();
        return;
    }
    const Seen now = read_units();
    // A count that differs is enough to start afresh, even when all slots match.
    if (now.count != m_seen->count || now.slots != m_seen->slots) {
        reset();
        m_steps.forget_clean();
    }
}

void UnitHistory::record(const std::string& command) {
    if (!m_seen) {
        reset();
        return;
    }
    Seen now = read_units();
    Step step;
    for (int s = 0; s < UINXMAX; ++s) {
        const Slot& was = m_seen->slots[static_cast<std::size_t>(s)];
        const Slot& is = now.slots[static_cast<std::size_t>(s)];
        if (was != is) step.changes.push_back(Change{s, was, is});
    }
    // A change of the count alone is still a step, one with no slots in it.
    if (step.changes.empty() && now.count == m_seen->count) return;
    step.count_before = m_seen->count;
    step.count_after = now.count;

    std::string label = command;
    // A given command is the whole label here, with no name added. Otherwise the first changed
    // slot, the one with the lowest number, names the step; a new name takes precedence over a
    // changed record, so both together read as RENAME.
    if (label.empty() && !step.changes.empty()) {
        const Change& c = step.changes.front();
        if (!in_use(c.before) && in_use(c.after)) {
            label = "SETUP " + c.after.SYM;
        } else if (in_use(c.before) && !in_use(c.after)) {
            label = "DELETE " + c.before.SYM;
        } else if (c.before.SYM != c.after.SYM) {
            label = "RENAME " + c.before.SYM + " TO " + c.after.SYM;
        } else {
            label = "EDIT " + c.after.SYM;
        }
    }
    step.label = label;

    std::size_t bytes = sizeof(Step) + step.label.capacity();
    for (const Change& c : step.changes)
        bytes += sizeof(Change) + slot_bytes(c.before) + slot_bytes(c.after);
    m_steps.push(std::move(step), bytes);
    m_seen = std::move(now);
}

// Works in three passes: remove records, store records, then write names and count. Only the
// second can be refused, and by then no name or count has changed, so the way back deals with
// records alone.
bool UnitHistory::apply(const Step& step, bool to_before) {
    // Records that go first, so that the space they free is there for those that come.
    for (const Change& c : step.changes) {
        const Slot& to = to_before ? c.before : c.after;
        if (to.record.empty()) m_units.set_unit_position(static_cast<int16_t>(c.slot), UNIT_NONE);
    }
    bool stored = true;
    for (const Change& c : step.changes) {
        const Slot& to = to_before ? c.before : c.after;
        const Slot& from = to_before ? c.after : c.before;
        // A record that stays as it is takes no new space.
        if (to.record.empty() || to.record == from.record) continue;
        // put_unit takes a buffer of fixed size, so the shorter saved record is copied to its
        // start and the rest stays zero.
        BYTETYP bytes{};
        std::memcpy(bytes.data(), to.record.data(), std::min(to.record.size(), bytes.size()));
        if (!m_units.put_unit(static_cast<int16_t>(c.slot), bytes)) {
            stored = false;
            break;
        }
    }
    if (!stored) {
        // The store is full: everything goes back to how it was before this call.
        for (const Change& c : step.changes) {
            // Covers every change of the step, including those the loop above never reached,
            // because the first pass may already have removed their records.
            const Slot& from = to_before ? c.after : c.before;
            if (from.record.empty()) {
                m_units.set_unit_position(static_cast<int16_t>(c.slot), UNIT_NONE);
                continue;
            }
            BYTETYP bytes{};
            std::memcpy(bytes.data(), from.record.data(),
                        std::min(from.record.size(), bytes.size()));
            m_units.put_unit(static_cast<int16_t>(c.slot), bytes);
        }
        return false;
    }
    for (const Change& c : step.changes) {
        const Slot& to = to_before ? c.before : c.after;
        NAMEREC& name = m_units.m_name_table[static_cast<std::size_t>(c.slot)];
        name.SYM = to.SYM;
        name.TYP = to.TYP;
        // Kept in step with the store slot by slot, so that a following record() finds only what
        // the next command changed.
        if (m_seen) m_seen->slots[static_cast<std::size_t>(c.slot)] = to;
    }
    m_units.m_unit_count = to_before ? step.count_before : step.count_after;
    if (m_seen) m_seen->count = m_units.m_unit_count;
    return true;
}

HistoryMove UnitHistory::move(bool redo) {
    HistoryMove result;
    if (!m_seen) return result;
    if (redo ? !m_steps.can_redo() : !m_steps.can_undo()) return result;
    const Step& step = redo ? m_steps.to_redo() : m_steps.to_undo();
    // Undo asks for the state before the step, hence the negation. When the store refuses, the
    // position stays and done remains false.
    if (!apply(step, !redo)) return result;
    result.done = true;
    result.label = step.label;
    // A step that changed only the count has no slot to point to and gives -1.
    result.target = step.changes.empty() ? -1 : step.changes.front().slot;
    if (redo) {
        m_steps.redone();
    } else {
        m_steps.undone();
    }
    return result;
}

HistoryMove UnitHistory::undo() {
    return move(false);
}

HistoryMove UnitHistory::redo() {
    return move(true);
}

}  // namespace korv
