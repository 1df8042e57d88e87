#include "inspect/check.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "base/quote.h"
#include "base/text.h"

namespace korv {

namespace {

using Severity = Finding::Severity;

constexpr int kListedPins = 4;  // pins named in one finding before "and n more"

// A name as an error list gives it, which is read without regard to case.
std::string folded(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = ascii_lower(c);
    return out;
}

// The first value recorded under each name: an open-addressing table over names kept
// elsewhere, so that a search through every entry of the library stays linear.
class FirstByName {
  public:
    explicit FirstByName(std::size_t count) {
        std::size_t size = 16;
        while (size < 2 * count) size *= 2;
        m_slots.resize(size);
        m_mask = size - 1;
    }

    // The value recorded under name before, or -1 after recording value under it.
    int first_or_add(std::string_view name, int value) {
        std::size_t at = hash(name) & m_mask;
        while (m_slots[at].value >= 0) {
            if (m_slots[at].name == name) return m_slots[at].value;
            at = (at + 1) & m_mask;
        }
        m_slots[at] = {name, value};
        return -1;
    }

  private:
    struct Slot {
        std::string_view name;
        int value = -1;
    };

    static std::size_t hash(std::string_view s) {  // FNV-1a
        uint64_t h = 14695981039346656037ull;
        for (const char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }

    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
};

// Entry n as the editor numbers it: the library proper from 1, the reserved words apart.
std::string entry_name(int n, const std::string& wod) {
    if (n >= SYSTEMSYM)
        return "entry " + std::to_string(n - (SYSTEMSYM - 1)) + " " + quoted_name(wod);
    return "reserved word " + std::to_string(n) + " " + quoted_name(wod);
}

class Checker {
  public:
    Checker(const DataSet& data, const DataLayout& layout)
        : m_data(data),
          m_layout(layout),
          m_unit_place(UINXMAX, nullptr),
          m_name_place(UINXMAX, nullptr) {
        for (const UnitPlace& u : layout.units.units) {
            if (in_slots(u.slot)) m_unit_place[static_cast<std::size_t>(u.slot)] = &u;
        }
        for (const NamePlace& e : layout.names.entries) {
            if (in_slots(e.slot)) m_name_place[static_cast<std::size_t>(e.slot)] = &e;
        }
    }

    std::vector<Finding> run() {
        count_lines();
        repeated_slots();
        library_entries();
        duplicate_names();
        names_and_units();
        pins();
        std::stable_sort(m_found.begin(), m_found.end(), [](const Finding& a, const Finding& b) {
            if (a.file != b.file) return static_cast<int>(a.file) < static_cast<int>(b.file);
            return a.line < b.line;
        });
        return std::move(m_found);
    }

  private:
    static bool in_slots(int slot) { return slot >= 0 && slot < UINXMAX; }

    const UnitPlace* unit_place(int slot) const {
        return in_slots(slot) ? m_unit_place[static_cast<std::size_t>(slot)] : nullptr;
    }

    void add(DataFile file, int line, Severity severity, const char* check, std::string message) {
        m_found.push_back({file, line, severity, check, std::move(message)});
    }

    std::string unit_label(int slot) const {
        std::string label = "unit " + std::to_string(slot);
        if (m_data.units.slot_in_use(slot))
            label += " " + quoted_name(m_data.units.slot_name(slot));
        return label;
    }

    int entry_line(int n) const {
        const auto& lines = m_layout.library.entry_line;
        return n >= 0 && static_cast<std::size_t>(n) < lines.size()
                   ? lines[static_cast<std::size_t>(n)]
                   : 0;
    }

    int name_line(int slot) const {
        const NamePlace* place =
            in_slots(slot) ? m_name_place[static_cast<std::size_t>(slot)] : nullptr;
        return place == nullptr ? 0 : place->slot_line;
    }

    SYMREC entry(int n) const {
        SYMREC r;
        r.PAT = -1;
        m_data.library.get_entry(static_cast<int16_t>(n), r);
        return r;
    }

    // A count line that announces fewer entries than follow: the loader stops there, and
    // the editor leaves the rest out when it saves.
    void count_lines() {
        struct Item {
            DataFile file;
            int line;
            int32_t count;
            LinesLeftOver rest;
            const char* one;
            const char* many;
        };
        const Item items[] = {
            {DataFile::library, m_layout.library.count_line, m_layout.library.count,
             m_layout.library.left_over, "entry", "entries"},
            {DataFile::units, m_layout.units.count_line, m_layout.units.count,
             m_layout.units.left_over, "unit", "units"},
            {DataFile::names, m_layout.names.count_line, m_layout.names.count,
             m_layout.names.left_over, "name", "names"},
        };
        for (const Item& i : items) {
            if (i.rest.count == 0) continue;
            int32_t announced = i.count;
            if (i.file == DataFile::library) announced = std::max<int32_t>(i.count - 1, 0);
            add(i.file, i.line, Severity::error, "count-line",
                "the count line says " + std::to_string(i.count) + " (" +
                    std::to_string(announced) + " " + (announced == 1 ? i.one : i.many) +
                    "), but " + std::to_string(i.rest.count) +
                    (i.rest.count == 1 ? " more line follows" : " more lines follow") +
                    " from line " + std::to_string(i.rest.first_line) +
                    (i.rest.count == 1
                         ? ": it is not loaded, and saving from the editor drops it"
                         : ": they are not loaded, and saving from the editor drops them"));
        }
    }

    // A slot that a file gives twice: the later one is used, the count line counts both.
    void repeated_slots() {
        // The line of the first unit or name given for each slot; -1: none yet.
        std::vector<int> first(UINXMAX, -1);
        auto first_line = [&](int slot, int line) {
            if (!in_slots(slot)) return -1;
            int& seen = first[static_cast<std::size_t>(slot)];
            if (seen >= 0) return seen;
            seen = line;
            return -1;
        };
        for (const UnitPlace& u : m_layout.units.units) {
            const int before = first_line(u.slot, u.line);
            if (before >= 0) {
                add(DataFile::units, u.line, Severity::warning, "slot-repeated",
                    "a second unit for slot " + std::to_string(u.slot) + " (the first on line " +
                        std::to_string(before) + "): this one is used, the count line counts both");
            }
        }
        std::fill(first.begin(), first.end(), -1);
        for (const NamePlace& e : m_layout.names.entries) {
            const int before = first_line(e.slot, e.slot_line);
            if (before >= 0) {
                add(DataFile::names, e.slot_line, Severity::warning, "slot-repeated",
                    "slot " + std::to_string(e.slot) + " is named a second time (first on line " +
                        std::to_string(before) +
                        "): this name is used, the count line counts both");
            }
        }
    }

    // Each part-type entry: its unit, and whether an error list can name it.
    void library_entries() {
        std::vector<bool> used(UINXMAX, false);
        for (int n = SYSTEMSYM; n < m_data.library.next_entry(); ++n) {
            const SYMREC r = entry(n);
            const int line = entry_line(n);
            if (r.PAT >= 0 && r.PAT < UINXMAX) used[static_cast<std::size_t>(r.PAT)] = true;
            if (r.PAT < -1 || r.PAT >= UINXMAX) {
                add(DataFile::library, line, Severity::error, "slot-out-of-range",
                    entry_name(n, r.WOD) + " is bound to unit slot " + std::to_string(r.PAT) +
                        ", outside 0 to " + std::to_string(UINXMAX - 1));
            } else if (r.PAT != -1 && !m_data.units.slot_in_use(r.PAT)) {
                add(DataFile::library, line, Severity::error, "slot-empty",
                    entry_name(n, r.WOD) + " is bound to unit slot " + std::to_string(r.PAT) +
                        ", which holds no unit");
            }
            const std::string why = why_import_never_matches(r.WOD);
            if (!why.empty()) {
                add(DataFile::library, line, Severity::warning, "name-unmatchable",
                    entry_name(n, r.WOD) + " can never be matched by ERROR ADD: " + why);
            }
        }
        for (int s = 0; s < UINXMAX; ++s) {
            if (m_data.units.slot_in_use(s) && !used[static_cast<std::size_t>(s)]) {
                add(DataFile::names, name_line(s), Severity::warning, "unit-unused",
                    unit_label(s) + " is used by no library entry");
            }
        }
    }

    // The same name twice: the editor's name test and the token reader find only the later
    // entry. Names that differ only in case are told apart by the editor but not by an
    // error list, which is read in upper case.
    void duplicate_names() {
        const int end = std::max(m_data.library.next_entry(), 1);
        // The names and their folded forms live here while the tables point into them.
        std::vector<std::string> names(static_cast<std::size_t>(end));
        std::vector<std::string> folded_names(static_cast<std::size_t>(end));
        FirstByName exact(names.size());
        FirstByName by_case(names.size());
        for (int n = 1; n < end; ++n) {
            const auto at = static_cast<std::size_t>(n);
            names[at] = entry(n).WOD;
            folded_names[at] = folded(names[at]);
            const int same = exact.first_or_add(names[at], n);
            const int same_case = by_case.first_or_add(folded_names[at], n);
            if (n < SYSTEMSYM) continue;  // the reserved words are the family's own
            if (same >= 0) {
                add(DataFile::library, entry_line(n), Severity::error, "name-duplicate",
                    entry_name(n, names[at]) + " has the name of " +
                        entry_name(same, names[static_cast<std::size_t>(same)]) + " (line " +
                        std::to_string(entry_line(same)) + ")");
            } else if (same_case >= 0) {
                add(DataFile::library, entry_line(n), Severity::warning, "name-case-duplicate",
                    entry_name(n, names[at]) + " differs only in case from " +
                        entry_name(same_case, names[static_cast<std::size_t>(same_case)]) +
                        " (line " + std::to_string(entry_line(same_case)) + ")");
            }
        }
    }

    // tezo.nam names the units the editor shows; tezo.unt holds their pins.
    void names_and_units() {
        for (int s = 0; s < UINXMAX; ++s) {
            const bool named = m_data.units.slot_in_use(s);
            const bool has_unit = m_data.units.record_of_slot(static_cast<int16_t>(s)) != nullptr;
            if (named && !has_unit) {
                add(DataFile::names, name_line(s), Severity::error, "name-without-unit",
                    "slot " + std::to_string(s) + " " + quoted_name(m_data.units.slot_name(s)) +
                        " is named, but " + m_layout.file_name[2] + " holds no unit for it");
            } else if (!named && has_unit) {
                const UnitPlace* place = unit_place(s);
                add(DataFile::units, place == nullptr ? 0 : place->line, Severity::warning,
                    "unit-without-name",
                    "the unit of slot " + std::to_string(s) + " is not named in " +
                        m_layout.file_name[3] + ", so the editor does not show it");
            }
        }
    }

    int pin_line(int slot, int k) const {
        const UnitPlace* place = unit_place(slot);
        if (place == nullptr) return 0;
        const auto& lines = place->pin_line;
        return static_cast<std::size_t>(k) < lines.size() ? lines[static_cast<std::size_t>(k)]
                                                          : place->line;
    }

    // Pins on one grid point, and pins the pin editor cannot reach.
    void pins() {
        // The number of the first pin of the unit at hand on each grid point (a pin's x and
        // y are bytes, a unit has at most 255 pins); 0: none. Emptied again after each unit
        // by its own pins.
        std::vector<uint8_t> first_at(256 * 256, 0);
        std::vector<int> outside;
        for (int s = 0; s < UINXMAX; ++s) {
            const uint8_t* rec = m_data.units.record_of_slot(static_cast<int16_t>(s));
            if (rec == nullptr) continue;
            const int count = rec[0];
            outside.clear();
            for (int k = 0; k < count; ++k) {
                const int x = rec[8 + 2 * k];
                const int y = rec[9 + 2 * k];
                uint8_t& first = first_at[static_cast<std::size_t>(x * 256 + y)];
                if (first == 0) {
                    first = static_cast<uint8_t>(k + 1);
                } else {
                    add(DataFile::units, pin_line(s, k), Severity::error, "pins-same-point",
                        unit_label(s) + ": pin " + std::to_string(k + 1) +
                            " is on the grid point (" + std::to_string(x) + ", " +
                            std::to_string(y) + ") of pin " + std::to_string(first));
                }
                if (!unit_reach().contains(x, y)) outside.push_back(k);
            }
            for (int k = 0; k < count; ++k) {
                first_at[static_cast<std::size_t>(rec[8 + 2 * k] * 256 + rec[9 + 2 * k])] = 0;
            }
            if (outside.empty()) continue;
            std::string list;
            for (std::size_t i = 0; i < outside.size() && i < kListedPins; ++i) {
                const int k = outside[i];
                if (i > 0) list += ", ";
                list += "pin " + std::to_string(k + 1) + " at (" + std::to_string(rec[8 + 2 * k]) +
                        ", " + std::to_string(rec[9 + 2 * k]) + ")";
            }
            if (outside.size() > kListedPins) {
                list += " and " + std::to_string(outside.size() - kListedPins) + " more";
            }
            add(DataFile::units, pin_line(s, outside[0]), Severity::warning, "pin-unreachable",
                unit_label(s) + ": " + list + (outside.size() == 1 ? " lies" : " lie") +
                    " outside the grid the pin editor reaches (x 0 to " +
                    std::to_string(kPinEditorMaxX) + ", y 0 to " + std::to_string(kPinEditorMaxY) +
                    ")");
        }
    }

    const DataSet& m_data;
    const DataLayout& m_layout;
    std::vector<const UnitPlace*> m_unit_place;  // the unit line the loader kept, by slot
    std::vector<const NamePlace*> m_name_place;  // the name entry the loader kept, by slot
    std::vector<Finding> m_found;
};

}  // namespace

std::string quoted_name(const std::string& name) {
    return quoted_in_marks(name);
}

std::vector<Finding> check_data_set(const DataSet& data, const DataLayout& layout) {
    return Checker(data, layout).run();
}

}  // namespace korv
