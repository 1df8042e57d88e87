/*
 * Compares two loaded data sets and records each difference twice, as a line of text and as a JSON
 * object holding the same facts. The Differ does all its work while it is constructed, comparing
 * the system lines, then the library, then the units, and data_changes moves the finished list out
 * of it. Library entries have no lasting identity, so they are first lined up by name and, between
 * the names kept, by place; units are matched by slot number and their pins by index. The lining
 * up uses only the two entry lists, so it also serves the three-way merge.
 */
#include "inspect/diff.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "inspect/check.h"
#include "inspect/json.h"

namespace korv {

namespace {

bool has(const std::vector<DataFile>& kinds, DataFile k) {
    return std::find(kinds.begin(), kinds.end(), k) != kinds.end();
}

// n must fit in 16 bits. PAT starts at -1, the value shown as "no unit", in case get_entry leaves
// the record unfilled.
SYMREC entry_of(const Library& lib, int n) {
    SYMREC r;
    r.PAT = -1;
    lib.get_entry(static_cast<int16_t>(n), r);
    return r;
}

// Entry n as the editor numbers it: the library proper from 1, the reserved words apart.
std::string entry_words(int n) {
    return n >= SYSTEMSYM ? "entry " + std::to_string(n - (SYSTEMSYM - 1))
                          : "reserved word " + std::to_string(n);
}

// The bare number of entry_words: SYSTEMSYM itself gives 1. A reserved word and a library entry
// can share a shown number, so equal results do not prove equal entries.
int shown_number(int n) {
    return n >= SYSTEMSYM ? n - (SYSTEMSYM - 1) : n;
}

// The entries of a and b that keep their names, in order: through an index of b's
// names, the k-th entry of a name in a is paired with the k-th of that name in b; of
// those pairs, the longest run that keeps the order of both sides stays (a longest
// increasing run of b's positions, n log n), the others count as removed and added.
std::vector<std::pair<std::size_t, std::size_t>> kept_names(const std::vector<SYMREC>& xs,
                                                            const std::vector<SYMREC>& ys) {
    // The keys are views into the WOD strings of ys (and of xs in taken), so neither list may
    // change while the maps live.
    std::unordered_map<std::string_view, std::vector<std::size_t>> in_b;
    in_b.reserve(ys.size());
    for (std::size_t j = 0; j < ys.size(); ++j) in_b[ys[j].WOD].push_back(j);
    std::unordered_map<std::string_view, std::size_t> taken;
    taken.reserve(xs.size());
    std::vector<std::pair<std::size_t, std::size_t>> pairs;  // (i, j) in the order of a
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const auto found = in_b.find(xs[i].WOD);
        if (found == in_b.end()) continue;
        // How many of b's entries of this name are used up. With a name at 0, 2 and 5 in a and at
        // 1 and 4 in b, the pairs are (0, 1) and (2, 4), and entry 5 stays unpaired.
        std::size_t& k = taken[xs[i].WOD];
        if (k < found->second.size()) pairs.emplace_back(i, found->second[k++]);
    }
    // tails[l]: the pair ending the best run of length l + 1 found so far (the one with
    // the smallest position in b); before[p]: the pair before pair p in its run.
    std::vector<std::size_t> tails;
    // SIZE_MAX means that no pair comes before; it ends the walk back through the run below.
    std::vector<std::size_t> before(pairs.size(), SIZE_MAX);
    for (std::size_t p = 0; p < pairs.size(); ++p) {
        // The positions in b behind tails ascend, which the binary search needs. For positions 2,
        // 0, 1 the second pair replaces the first as the best run of length 1, the third extends
        // it, and the run kept is 0, 1.
        const auto at =
            std::lower_bound(tails.begin(), tails.end(), pairs[p].second,
                             [&](std::size_t t, std::size_t j) { return pairs[t].second < j; });
        // Has to come before tails changes: push_back may invalidate the iterator.
        if (at != tails.begin()) before[p] = *(at - 1);
        if (at == tails.end()) {
            tails.push_back(p);
        } else {
            *at = p;
        }
    }
    std::vector<std::pair<std::size_t, std::size_t>> kept;
    // The last tail ends the longest run; following before from there yields the pairs last to
    // first, hence the reverse.
    for (std::size_t p = tails.empty() ? SIZE_MAX : tails.back(); p != SIZE_MAX; p = before[p]) {
        kept.push_back(pairs[p]);
    }
    std::reverse(kept.begin(), kept.end());
    return kept;
}

}  // namespace

std::vector<SYMREC> library_entries(const Library& library) {
    std::vector<SYMREC> entries;
    // SYMCTRM is one past the last entry number. The test keeps a zero count from wrapping round
    // to a huge unsigned size.
    entries.reserve(library.SYMCTRM > 0 ? library.SYMCTRM - 1u : 0u);
    for (int n = 1; n < library.SYMCTRM; ++n) entries.push_back(entry_of(library, n));
    return entries;
}

// Walks both lists from one kept pair to the next, so each index of either list comes out exactly
// once. For xs A, B, C and ys A, X, C, D the kept pairs are (0, 0) and (2, 2), and the result is
// (0, 0), (1, 1) as B renamed to X, (2, 2) and (-1, 3) as D added.
std::vector<EntryPair> line_up_entries(const std::vector<SYMREC>& xs,
                                       const std::vector<SYMREC>& ys) {
    std::vector<std::pair<std::size_t, std::size_t>> kept = kept_names(xs, ys);
    kept.emplace_back(xs.size(), ys.size());  // the end, where the last gap closes
    std::vector<EntryPair> pairs;
    pairs.reserve(std::max(xs.size(), ys.size()));
    std::size_t i = 0, j = 0;
    for (const auto& [ki, kj] : kept) {
        // The gap before this pair: renamed in place, then removed or added.
        for (; i < ki && j < kj; ++i, ++j)
            pairs.push_back({static_cast<int>(i), static_cast<int>(j)});
        // The paired loop stops when one side of the gap is used up, so at most one of these two
        // loops runs.
        for (; i < ki; ++i) pairs.push_back({static_cast<int>(i), -1});
        for (; j < kj; ++j) pairs.push_back({-1, static_cast<int>(j)});
        // The closing pair lies past both lists and stands for no entry.
        if (ki < xs.size() && kj < ys.size()) {
            pairs.push_back({static_cast<int>(ki), static_cast<int>(kj)});
        }
        i = ki + 1;
        j = kj + 1;
    }
    return pairs;
}

namespace {

class Differ {
  public:
    // The order of these calls fixes the order of the changes, whatever the order of kinds.
    // m_names is set before them because the library lines already use it to name units.
    Differ(const DataSet& a, const DataSet& b, const std::vector<DataFile>& kinds)
        : m_a(a), m_b(b), m_names(has(kinds, DataFile::names)) {
        if (has(kinds, DataFile::system)) system_lines();
        if (has(kinds, DataFile::library)) library();
        if (has(kinds, DataFile::units) || has(kinds, DataFile::names)) units(kinds);
    }

    // Moves the list out, so it is to be called once.
    std::vector<Change> take() { return std::move(m_changes); }

  private:
    // json is the object's members without the braces, which are added here; callers build it up
    // by appending members.
    void add(std::string text, std::string json) {
        m_changes.push_back({std::move(text), "{" + json + "}"});
    }

    // The range test matters for slots that come from a library entry's PAT, which may lie outside
    // the table. name_of has no such test: its callers pass a slot already known to be in range.
    static bool named(const DataSet& d, int slot) {
        return slot >= 0 && slot < UINXMAX &&
               d.units.UNITNAME[static_cast<std::size_t>(slot)].TYP != -1;
    }
    static const std::string& name_of(const DataSet& d, int slot) {
        return d.units.UNITNAME[static_cast<std::size_t>(slot)].SYM;
    }

    // "unit 4 \"DIP20\"", "unit 4" without its name, "no unit".
    std::string unit_words(const DataSet& d, int slot) const {
        if (slot == -1) return "no unit";
        std::string s = "unit " + std::to_string(slot);
        if (m_names && named(d, slot)) s += " " + quoted_name(name_of(d, slot));
        return s;
    }

    void system_lines() {
        for (std::size_t k = 0; k < m_a.system.PARADATA.size(); ++k) {
            const std::string& x = m_a.system.PARADATA[k];
            const std::string& y = m_b.system.PARADATA[k];
            if (x == y) continue;
            add("system line " + std::to_string(k + 1) + ": " + quoted_name(x) + " -> " +
                    quoted_name(y),
                "\"what\": \"system\", \"change\": \"changed\", \"line\": " +
                    std::to_string(k + 1) + ", \"from\": " + json_string(x) +
                    ", \"to\": " + json_string(y));
        }
    }

    // An entry's numbers in the terms of each side (0: not on that side).
    static std::string number_json(int n) {
        return n == 0 ? std::string("null") : std::to_string(shown_number(n));
    }
    // Whether it is called an entry or a reserved word goes by its number in b, or in a when b
    // lacks it. r supplies the name: the old one for a rename, where the caller appends the new
    // one.
    std::string entry_json(const char* change, int n, int m, const SYMREC& r) const {
        const int either = m != 0 ? m : n;
        return std::string("\"what\": \"") + (either >= SYSTEMSYM ? "entry" : "reserved word") +
               "\", \"change\": \"" + change + "\", \"entry_a\": " + number_json(n) +
               ", \"entry_b\": " + number_json(m) + ", \"name\": " + json_string(r.WOD);
    }

    // An entry on both sides: its number in b, and in a where that differs.
    static std::string both_words(int n, int m) {
        // With n two above SYSTEMSYM and m four above it, this gives "entry 5 (was entry 3)". The
        // second test catches a move between the reserved words and the library proper that leaves
        // the shown number the same.
        return entry_words(m) +
               (shown_number(n) != shown_number(m) || (n < SYSTEMSYM) != (m < SYSTEMSYM)
                    ? " (was " + entry_words(n) + ")"
                    : std::string());
    }

    // Entries of a and b that stand for one another: their kinds and units.
    void same_entry(int i, int j, const SYMREC& x, const SYMREC& y) {
        // Carries b's name, so for a renamed entry these lines follow the rename line under the
        // new name.
        const std::string label = both_words(i, j) + " " + quoted_name(y.WOD);
        if (x.TYP != y.TYP) {
            add(label + ": kind " + std::to_string(x.TYP) + " -> " + std::to_string(y.TYP),
                entry_json("kind", i, j, y) + ", \"from\": " + std::to_string(x.TYP) +
                    ", \"to\": " + std::to_string(y.TYP));
        }
        if (x.PAT != y.PAT) {
            // A reserved word's PAT is reported as a plain value, not looked up as a unit.
            if (j < SYSTEMSYM) {
                add(label + ": value " + std::to_string(x.PAT) + " -> " + std::to_string(y.PAT),
                    entry_json("value", i, j, y) + ", \"from\": " + std::to_string(x.PAT) +
                        ", \"to\": " + std::to_string(y.PAT));
            } else {
                // Each slot is named from its own side's table. Only slot numbers are compared, so
                // a unit renamed in its slot does not make the entries bound to it count as
                // rebound.
                add(label + ": rebound from " + unit_words(m_a, x.PAT) + " to " +
                        unit_words(m_b, y.PAT),
                    entry_json("rebound", i, j, y) + ", \"from\": " + std::to_string(x.PAT) +
                        ", \"to\": " + std::to_string(y.PAT));
            }
        }
    }

    // The entries in order, lined up by line_up_entries: the same entry renamed, removed
    // or added, and the changes of each entry both keep.
    void library() {
        const std::vector<SYMREC> xs = library_entries(m_a.library);
        const std::vector<SYMREC> ys = library_entries(m_b.library);
        for (const EntryPair& p : line_up_entries(xs, ys)) {
            // The lists start at index 0 and entries at number 1, so the -1 of a missing side
            // turns into the 0 that entry_json writes as null.
            const int n = p.a + 1;  // entry numbers, 0 for none
            const int m = p.b + 1;
            if (p.a >= 0 && p.b >= 0) {
                const SYMREC& x = xs[static_cast<std::size_t>(p.a)];
                const SYMREC& y = ys[static_cast<std::size_t>(p.b)];
                // Pairs kept by name cannot differ here; a difference comes from a pair lined up
                // by its place in a gap.
                if (x.WOD != y.WOD) {
                    add(both_words(n, m) + " " + quoted_name(x.WOD) + ": renamed to " +
                            quoted_name(y.WOD),
                        entry_json("renamed", n, m, x) + ", \"new_name\": " + json_string(y.WOD));
                }
                // Runs after a rename too: one entry can give a rename, a kind and a binding
                // change, each as its own Change.
                same_entry(n, m, x, y);
            } else if (p.a >= 0) {
                const SYMREC& x = xs[static_cast<std::size_t>(p.a)];
                add(entry_words(n) + " " + quoted_name(x.WOD) + ": removed (was bound to " +
                        unit_words(m_a, x.PAT) + ")",
                    entry_json("removed", n, 0, x) + ", \"unit\": " + std::to_string(x.PAT));
            } else {
                const SYMREC& y = ys[static_cast<std::size_t>(p.b)];
                add(entry_words(m) + " " + quoted_name(y.WOD) + ": added (bound to " +
                        unit_words(m_b, y.PAT) + ")",
                    entry_json("added", 0, m, y) + ", \"unit\": " + std::to_string(y.PAT));
            }
        }
    }

    static std::vector<std::pair<int, int>> pins_of(const DataSet& d, int slot) {
        std::vector<std::pair<int, int>> pins;
        const uint8_t* rec = d.units.record_of_slot(static_cast<int16_t>(slot));
        if (rec == nullptr) return pins;
        // Byte 0 of a record is its pin count, and pin k has its two coordinates at bytes 8 + 2k
        // and 9 + 2k, so the fourth pin (k = 3) is at 14 and 15. A slot without a record counts as
        // having no pins.
        for (int k = 0; k < rec[0]; ++k) pins.emplace_back(rec[8 + 2 * k], rec[9 + 2 * k]);
        return pins;
    }

    static std::string point(const std::pair<int, int>& p) {
        return "(" + std::to_string(p.first) + ", " + std::to_string(p.second) + ")";
    }
    static std::string point_json(const std::pair<int, int>& p) {
        return "[" + std::to_string(p.first) + ", " + std::to_string(p.second) + "]";
    }

    // Slot by slot: a unit is there when it is named or has a record (as far as the files
    // compared say).
    void units(const std::vector<DataFile>& kinds) {
        const bool records = has(kinds, DataFile::units);
        for (int s = 0; s < UINXMAX; ++s) {
            // A table that is not being compared is ignored: with names alone a slot counts only
            // if it is named, with records alone only if it has a record.
            const bool in_a =
                (m_names && named(m_a, s)) ||
                (records && m_a.units.record_of_slot(static_cast<int16_t>(s)) != nullptr);
            const bool in_b =
                (m_names && named(m_b, s)) ||
                (records && m_b.units.record_of_slot(static_cast<int16_t>(s)) != nullptr);
            if (!in_a && !in_b) continue;
            const std::string slot_json = "\"what\": \"unit\", \"slot\": " + std::to_string(s);
            // Says nothing when records are not compared, as "0 pins" would be a false statement
            // then.
            auto pins_text = [&](const DataSet& d) {
                return records ? ", " + std::to_string(pins_of(d, s).size()) + " pins"
                               : std::string();
            };
            if (!in_b) {
                add(unit_words(m_a, s) + ": removed" + pins_text(m_a),
                    slot_json + ", \"change\": \"removed\"" +
                        (m_names ? ", \"name\": " + json_string(name_of(m_a, s)) : ""));
                continue;
            }
            if (!in_a) {
                add(unit_words(m_b, s) + ": added" + pins_text(m_b),
                    slot_json + ", \"change\": \"added\"" +
                        (m_names ? ", \"name\": " + json_string(name_of(m_b, s)) : ""));
                continue;
            }
            if (m_names && name_of(m_a, s) != name_of(m_b, s)) {
                add("unit " + std::to_string(s) + " " + quoted_name(name_of(m_a, s)) +
                        ": renamed to " + quoted_name(name_of(m_b, s)),
                    slot_json +
                        ", \"change\": \"renamed\", \"name\": " + json_string(name_of(m_a, s)) +
                        ", \"new_name\": " + json_string(name_of(m_b, s)));
            }
            if (!records) continue;
            const auto pa = pins_of(m_a, s);
            const auto pb = pins_of(m_b, s);
            // Pin lines show b's name, which for a renamed unit is the new one.
            const std::string label = unit_words(m_b, s);
            // Pins are matched by number, not by position. Removing the first of (1, 1), (2, 2),
            // (3, 3) is reported as pins 1 and 2 moved and pin 3 removed, since the later pins are
            // renumbered.
            for (std::size_t k = 0; k < std::max(pa.size(), pb.size()); ++k) {
                const std::string pin = std::to_string(k + 1);
                const std::string pin_json = slot_json + ", \"pin\": " + pin;
                if (k >= pb.size()) {
                    add(label + ": pin " + pin + " removed from " + point(pa[k]),
                        pin_json + ", \"change\": \"pin removed\", \"from\": " + point_json(pa[k]));
                } else if (k >= pa.size()) {
                    add(label + ": pin " + pin + " added at " + point(pb[k]),
                        pin_json + ", \"change\": \"pin added\", \"to\": " + point_json(pb[k]));
                } else if (pa[k] != pb[k]) {
                    add(label + ": pin " + pin + " moved from " + point(pa[k]) + " to " +
                            point(pb[k]),
                        pin_json + ", \"change\": \"pin moved\", \"from\": " + point_json(pa[k]) +
                            ", \"to\": " + point_json(pb[k]));
                }
            }
        }
    }

    // Both data sets are only referenced and must outlive the Differ.
    const DataSet& m_a;
    const DataSet& m_b;
    // True when the unit names are among the kinds compared; it guards the use of UNITNAME
    // throughout.
    bool m_names;
    std::vector<Change> m_changes;
};

}  // namespace

// A kind left out of kinds is not compared, and an empty kinds gives no changes.
std::vector<Change> data_changes(const DataSet& a, const DataSet& b,
                                 const std::vector<DataFile>& kinds) {
    return Differ(a, b, kinds).take();
}

}  // namespace korv
