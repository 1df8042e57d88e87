#include "inspect/merge.h"

#include <memory>
#include <optional>
#include <unordered_map>

#include "inspect/check.h"
#include "inspect/data_file.h"
#include "inspect/diff.h"

namespace korv {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The three-way rule for one value (nullopt: not there): a change of one side is taken, the
// same change of both too; different changes of both are a conflict (false).
template <class T>
bool merge_value(const std::optional<T>& base, const std::optional<T>& ours,
                 const std::optional<T>& theirs, std::optional<T>& merged) {
    if (ours == theirs) {
        merged = ours;
    } else if (ours == base) {
        merged = theirs;
    } else if (theirs == base) {
        merged = ours;
    } else {
        return false;
    }
    return true;
}

// A piece of the merged file: one item (an entry, a slot, a line), merged or in conflict.
struct Piece {
    bool conflict = false;
    bool present = false;      // merged: the item is in the result; conflict: ours has it
    std::string theirs_lines;  // conflict: theirs' lines of the item ("" when theirs has none)
    MergeConflict about;
};

// The lines of bytes, each with its line end as written (the last one may have none); a
// character 26 ends the file, as for the loaders.
std::vector<std::string> lines_of(std::string_view bytes) {
    const std::size_t stop = bytes.find('\x1a');
    if (stop != std::string_view::npos) bytes = bytes.substr(0, stop);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = bytes.find_first_of("\r\n", at);
        if (end == std::string_view::npos) {
            lines.emplace_back(bytes.substr(at));
            break;
        }
        end += bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1;
        lines.emplace_back(bytes.substr(at, end - at));
        at = end;
    }
    return lines;
}

std::string ended(std::string_view lines) {
    std::string out(lines);
    if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += kLineEnd;
    return out;
}

std::string conflict_block(const std::string& label, std::string_view ours,
                           std::string_view theirs) {
    return "<<<<<<< " + label + std::string(kLineEnd) + ended(ours) +
           "=======" + std::string(kLineEnd) + ended(theirs) + ">>>>>>> theirs" +
           std::string(kLineEnd);
}

MergeResult whole_file_conflict(const std::string& why, std::string_view ours,
                                std::string_view theirs) {
    MergeResult r;
    r.conflicts.push_back({"the file", "the file: " + why});
    r.bytes = conflict_block(r.conflicts.back().text, ours, theirs);
    return r;
}

// The file: the count line of the store that holds ours' side of every conflict (the
// result's store when there is none), then each piece: its lines in that store (lines_each
// a piece), or the conflict's block of both sides. In a file with a conflict the count
// line is a conflict of its own (ours' count, theirs' count), whose marker names the
// conflicts: no loader takes the file then, even where every block of ours is empty and
// would otherwise lie past the entries the count announces.
MergeResult assemble(const std::string& store_bytes, const std::vector<Piece>& pieces,
                     std::size_t lines_each) {
    MergeResult r;
    const std::vector<std::string> lines = lines_of(store_bytes);
    std::size_t next = 1;  // after the count line
    std::string body;
    long theirs_more = 0;  // theirs' items less ours' among the conflicts
    for (const Piece& p : pieces) {
        std::string own;
        if (p.present) {
            for (std::size_t k = 0; k < lines_each && next < lines.size(); ++k)
                own += lines[next++];
        }
        if (!p.conflict) {
            body += own;
            continue;
        }
        theirs_more += (p.theirs_lines.empty() ? 0 : 1) - (p.present ? 1 : 0);
        body += conflict_block(p.about.text, own, p.theirs_lines);
        r.conflicts.push_back(p.about);
    }
    const std::string count_line = lines.empty() ? std::string() : lines[0];
    if (r.conflicts.empty()) {
        r.bytes = count_line + body;
        return r;
    }
    // Theirs' count in the width of ours'.
    std::string digits = count_line;
    while (!digits.empty() && (digits.back() == '\n' || digits.back() == '\r')) digits.pop_back();
    const long theirs = std::stol(digits) + theirs_more;
    std::string theirs_count = std::to_string(theirs);
    if (theirs_count.size() < digits.size()) {
        theirs_count.insert(0, digits.size() - theirs_count.size(), ' ');
    }
    const std::string label =
        r.conflicts.size() == 1
            ? r.conflicts[0].text
            : std::to_string(r.conflicts.size()) + " conflicts, the first " + r.conflicts[0].text;
    r.bytes = conflict_block(label, count_line, theirs_count + std::string(kLineEnd)) + body;
    return r;
}

// The lines after the count line of a store's file.
std::string item_lines(const std::string& store_bytes) {
    const std::size_t end = store_bytes.find('\n');
    return end == std::string::npos ? std::string() : store_bytes.substr(end + 1);
}

// --- the library -------------------------------------------------------------------------

bool same_record(const SYMREC& x, const SYMREC& y) {
    return x.TYP == y.TYP && x.PAT == y.PAT && x.WOD == y.WOD;
}

std::optional<SYMREC> maybe(const SYMREC* r) {
    return r == nullptr ? std::nullopt : std::optional<SYMREC>(*r);
}

std::string record_words(const std::optional<SYMREC>& r) {
    if (!r) return "removed";
    return quoted_name(r->WOD) + " (kind " + std::to_string(r->TYP) + ", " +
           (r->PAT == -1 ? std::string("no unit") : "unit " + std::to_string(r->PAT)) + ")";
}

bool load_library(std::string_view bytes, Library& lib) {
    TextReader in;
    in.open_bytes(bytes);
    return lib.lib_load_from(in);
}

// An empty library to add entries to.
std::unique_ptr<Library> empty_library() {
    auto lib = std::make_unique<Library>();
    load_library("       1\r\n", *lib);
    return lib;
}

struct EntryMerge {
    Piece piece;
    std::optional<SYMREC> merged;  // the entry in the result (ours' side of a conflict)
    std::optional<SYMREC> theirs;  // theirs' side of a conflict
};

// One entry of base (or none) as ours and theirs have it, merged field by field.
EntryMerge merge_entry(const SYMREC* base, const SYMREC* ours, const SYMREC* theirs) {
    EntryMerge m;
    const SYMREC* named = base != nullptr ? base : ours != nullptr ? ours : theirs;
    m.piece.about.what = "entry " + quoted_name(named->WOD);
    bool clean = true;
    if (base != nullptr && ours != nullptr && theirs != nullptr) {
        SYMREC r;
        std::optional<uint8_t> typ;
        std::optional<int16_t> pat;
        std::optional<std::string> wod;
        clean = merge_value<uint8_t>(base->TYP, ours->TYP, theirs->TYP, typ) &&
                merge_value<int16_t>(base->PAT, ours->PAT, theirs->PAT, pat) &&
                merge_value<std::string>(base->WOD, ours->WOD, theirs->WOD, wod);
        if (clean) {
            r.TYP = *typ;
            r.PAT = *pat;
            r.WOD = *wod;
            m.merged = r;
        }
    } else {
        auto equal = [](const std::optional<SYMREC>& x, const std::optional<SYMREC>& y) {
            return x.has_value() == y.has_value() && (!x || same_record(*x, *y));
        };
        const std::optional<SYMREC> b = maybe(base), o = maybe(ours), t = maybe(theirs);
        if (equal(o, t) || equal(t, b)) {
            m.merged = o;
        } else if (equal(o, b)) {
            m.merged = t;
        } else {
            clean = false;
        }
    }
    if (!clean) {
        m.piece.conflict = true;
        m.merged = maybe(ours);
        m.theirs = maybe(theirs);
        m.piece.about.text = m.piece.about.what + ": ours " + record_words(maybe(ours)) +
                             ", theirs " + record_words(maybe(theirs));
    }
    m.piece.present = m.merged.has_value();
    return m;
}

std::unordered_map<std::string, int> name_counts(const std::vector<SYMREC>& entries) {
    std::unordered_map<std::string, int> counts;
    for (const SYMREC& r : entries) ++counts[r.WOD];
    return counts;
}

// Two entries that each side named alike only once (ours renamed one to a name theirs
// added, say) would be one name twice in the result, which check refuses: the entry whose
// name came from theirs is then a conflict, ours keeping the other.
void name_twice_conflicts(std::vector<EntryMerge>& order, const std::vector<SYMREC>& ours,
                          const std::vector<SYMREC>& theirs) {
    const auto in_ours = name_counts(ours);
    const auto in_theirs = name_counts(theirs);
    std::unordered_map<std::string, int> seen;
    for (EntryMerge& m : order) {
        if (m.piece.conflict || !m.merged) continue;
        const std::string& name = m.merged->WOD;
        const auto o = in_ours.find(name);
        const auto t = in_theirs.find(name);
        if (++seen[name] == 1 || (o != in_ours.end() && o->second > 1) ||
            (t != in_theirs.end() && t->second > 1)) {
            continue;
        }
        m.piece.conflict = true;
        m.theirs = m.merged;
        m.merged.reset();
        m.piece.present = false;
        m.piece.about.what = "entry " + quoted_name(name);
        m.piece.about.text = m.piece.about.what + ": ours another entry of this name, theirs " +
                             record_words(m.theirs);
    }
}

MergeResult merge_library(std::string_view base_bytes, std::string_view ours_bytes,
                          std::string_view theirs_bytes) {
    auto base = std::make_unique<Library>();
    auto ours = std::make_unique<Library>();
    auto theirs = std::make_unique<Library>();
    if (!load_library(base_bytes, *base) || !load_library(ours_bytes, *ours) ||
        !load_library(theirs_bytes, *theirs)) {
        return whole_file_conflict("a side does not load as a library", ours_bytes, theirs_bytes);
    }
    const std::vector<SYMREC> xs = library_entries(*base);
    const std::vector<SYMREC> os = library_entries(*ours);
    const std::vector<SYMREC> ts = library_entries(*theirs);
    std::vector<int> ours_of(xs.size(), -1), theirs_of(xs.size(), -1);
    std::vector<int> base_of_ours(os.size(), -1), base_of_theirs(ts.size(), -1);
    for (const EntryPair& p : line_up_entries(xs, os)) {
        if (p.a >= 0 && p.b >= 0) {
            ours_of[static_cast<std::size_t>(p.a)] = p.b;
            base_of_ours[static_cast<std::size_t>(p.b)] = p.a;
        }
    }
    for (const EntryPair& p : line_up_entries(xs, ts)) {
        if (p.a >= 0 && p.b >= 0) {
            theirs_of[static_cast<std::size_t>(p.a)] = p.b;
            base_of_theirs[static_cast<std::size_t>(p.b)] = p.a;
        }
    }
    // Entries both sides added under one name are one entry.
    std::unordered_map<std::string, std::vector<std::size_t>> theirs_added;
    for (std::size_t j = ts.size(); j-- > 0;) {
        if (base_of_theirs[j] < 0) theirs_added[ts[j].WOD].push_back(j);
    }
    // In ours' order: every entry of ours, with base and theirs where they have it.
    std::vector<EntryMerge> merged;
    std::vector<int> merged_of_theirs(ts.size(), -1);
    for (std::size_t i = 0; i < os.size(); ++i) {
        const SYMREC* b = nullptr;
        const SYMREC* t = nullptr;
        int j = -1;
        if (base_of_ours[i] >= 0) {
            b = &xs[static_cast<std::size_t>(base_of_ours[i])];
            j = theirs_of[static_cast<std::size_t>(base_of_ours[i])];
        } else if (auto found = theirs_added.find(os[i].WOD);
                   found != theirs_added.end() && !found->second.empty()) {
            j = static_cast<int>(found->second.back());
            found->second.pop_back();
        }
        if (j >= 0) t = &ts[static_cast<std::size_t>(j)];
        EntryMerge m = merge_entry(b, &os[i], t);
        if (!m.piece.present && !m.piece.conflict) continue;  // removed by theirs
        if (j >= 0) merged_of_theirs[static_cast<std::size_t>(j)] = static_cast<int>(merged.size());
        merged.push_back(std::move(m));
    }
    // Theirs' entries that ours lacks go after the entry they follow in theirs.
    std::vector<std::vector<EntryMerge>> after(merged.size() + 1);
    std::size_t anchor = 0;
    for (std::size_t j = 0; j < ts.size(); ++j) {
        if (merged_of_theirs[j] >= 0) {
            anchor = static_cast<std::size_t>(merged_of_theirs[j]) + 1;
            continue;
        }
        const SYMREC* b =
            base_of_theirs[j] >= 0 ? &xs[static_cast<std::size_t>(base_of_theirs[j])] : nullptr;
        EntryMerge m = merge_entry(b, nullptr, &ts[j]);
        if (m.piece.present || m.piece.conflict) after[anchor].push_back(std::move(m));
    }
    std::vector<EntryMerge> order;
    order.reserve(merged.size() + ts.size());
    for (std::size_t k = 0; k <= merged.size(); ++k) {
        for (EntryMerge& m : after[k]) order.push_back(std::move(m));
        if (k < merged.size()) order.push_back(std::move(merged[k]));
    }
    name_twice_conflicts(order, os, ts);
    // The result (ours' side of each conflict) through the store, within its bounds.
    const std::unique_ptr<Library> result = empty_library();
    std::vector<Piece> pieces;
    pieces.reserve(order.size());
    for (EntryMerge& m : order) {
        if (m.merged && result->add_entry(*m.merged) < 0) {
            return whole_file_conflict("the merged library does not fit (at most " +
                                           std::to_string(SYMCTRM_MAX - 1) + " entries)",
                                       ours_bytes, theirs_bytes);
        }
        if (m.piece.conflict && m.theirs) {
            const std::unique_ptr<Library> one = empty_library();
            one->add_entry(*m.theirs);
            m.piece.theirs_lines = item_lines(one->lib_file_bytes());
        }
        pieces.push_back(std::move(m.piece));
    }
    return assemble(result->lib_file_bytes(), pieces, 1);
}

// --- the units and their names -----------------------------------------------------------

std::string pins_words(const std::optional<std::string>& record) {
    if (!record) return "removed";
    const auto* rec = reinterpret_cast<const uint8_t*>(record->data());
    std::string out = std::to_string(rec[0]) + (rec[0] == 1 ? " pin:" : " pins:");
    for (int k = 0; k < rec[0]; ++k) {
        out += " " + std::to_string(rec[8 + 2 * k]) + "," + std::to_string(rec[9 + 2 * k]);
    }
    return out;
}

std::optional<std::string> record_of(const UnitStore& units, int slot) {
    const uint8_t* rec = units.record_of_slot(static_cast<int16_t>(slot));
    if (rec == nullptr) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(rec), unit_record_size(rec[0]));
}

std::optional<std::string> name_of(const UnitStore& units, int slot) {
    const NAMEREC& e = units.UNITNAME[static_cast<std::size_t>(slot)];
    if (e.TYP == -1) return std::nullopt;
    return e.SYM;
}

bool put_record(UnitStore& store, int slot, const std::string& record) {
    BYTETYP bytes{};
    std::copy(record.begin(), record.end(), bytes.begin());
    return store.put_unit(static_cast<int16_t>(slot), bytes);
}

void put_name(UnitStore& store, int slot, const std::string& name) {
    NAMEREC& e = store.UNITNAME[static_cast<std::size_t>(slot)];
    e.SYM = name;
    e.TYP = 0;
}

MergeResult merge_slots(DataFile kind, std::string_view base_bytes, std::string_view ours_bytes,
                        std::string_view theirs_bytes) {
    const bool names = kind == DataFile::names;
    auto load = [&](std::string_view bytes, UnitStore& units) {
        TextReader in;
        in.open_bytes(bytes);
        return names ? units.uname_load_from(in) : units.unit_load_from(in);
    };
    auto base = std::make_unique<UnitStore>();
    auto ours = std::make_unique<UnitStore>();
    auto theirs = std::make_unique<UnitStore>();
    if (!load(base_bytes, *base) || !load(ours_bytes, *ours) || !load(theirs_bytes, *theirs)) {
        return whole_file_conflict(std::string("a side does not load as ") + data_file_name(kind),
                                   ours_bytes, theirs_bytes);
    }
    auto value = [&](const UnitStore& u, int s) { return names ? name_of(u, s) : record_of(u, s); };
    auto words = [&](const std::optional<std::string>& v) {
        return names ? (v ? quoted_name(*v) : std::string("removed")) : pins_words(v);
    };
    auto result = std::make_unique<UnitStore>();
    result->clear_units();
    result->clear_names();
    std::vector<Piece> pieces;
    for (int s = 0; s < UINXMAX; ++s) {
        const std::optional<std::string> b = value(*base, s), o = value(*ours, s),
                                         t = value(*theirs, s);
        if (!b && !o && !t) continue;
        Piece p;
        std::optional<std::string> merged;
        if (!merge_value(b, o, t, merged)) {
            p.conflict = true;
            merged = o;
            p.about.what = "unit " + std::to_string(s);
            p.about.text = p.about.what + ": ours " + words(o) + ", theirs " + words(t);
            if (t) {
                auto one = std::make_unique<UnitStore>();
                one->clear_units();
                one->clear_names();
                if (names) {
                    put_name(*one, s, *t);
                } else {
                    put_record(*one, s, *t);
                }
                p.theirs_lines =
                    item_lines(names ? one->uname_file_bytes() : one->unit_file_bytes());
            }
        }
        p.present = merged.has_value();
        if (merged) {
            if (names) {
                put_name(*result, s, *merged);
            } else if (!put_record(*result, s, *merged)) {
                return whole_file_conflict("the merged units do not fit the unit store", ours_bytes,
                                           theirs_bytes);
            }
        }
        pieces.push_back(std::move(p));
    }
    return assemble(names ? result->uname_file_bytes() : result->unit_file_bytes(), pieces,
                    names ? 2 : 1);
}

// --- the system file ---------------------------------------------------------------------

MergeResult merge_system(std::string_view base_bytes, std::string_view ours_bytes,
                         std::string_view theirs_bytes) {
    const std::vector<std::string> b = lines_of(base_bytes), o = lines_of(ours_bytes),
                                   t = lines_of(theirs_bytes);
    // Lines compared without their ends, written with CR LF.
    auto line = [](const std::vector<std::string>& lines, std::size_t k) {
        if (k >= lines.size()) return std::optional<std::string>();
        std::string l = lines[k];
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
        return std::optional<std::string>(l);
    };
    MergeResult r;
    const std::size_t count = std::max({b.size(), o.size(), t.size()});
    for (std::size_t k = 0; k < count; ++k) {
        std::optional<std::string> merged;
        const auto x = line(b, k), y = line(o, k), z = line(t, k);
        if (merge_value(x, y, z, merged)) {
            if (merged) r.bytes += *merged + std::string(kLineEnd);
            continue;
        }
        MergeConflict c;
        c.what = "system line " + std::to_string(k + 1);
        c.text = c.what + ": ours " + (y ? quoted_name(*y) : "removed") + ", theirs " +
                 (z ? quoted_name(*z) : "removed");
        r.bytes += conflict_block(c.text, y ? *y : "", z ? *z : "");
        r.conflicts.push_back(std::move(c));
    }
    return r;
}

}  // namespace

MergeResult merge_data_file(DataFile kind, std::string_view base, std::string_view ours,
                            std::string_view theirs) {
    MergeResult r;
    switch (kind) {
        case DataFile::library:
            r = merge_library(base, ours, theirs);
            break;
        case DataFile::units:
        case DataFile::names:
            r = merge_slots(kind, base, ours, theirs);
            break;
        case DataFile::system:
            return merge_system(base, ours, theirs);
    }
    if (r.conflicts.empty()) {
        // A clean merge is what the store wrote; its loader takes it back.
        auto check = std::make_unique<DataSet>();
        LoadProblem problem;
        if (!load_data_bytes(r.bytes, kind, *check, problem)) {
            return whole_file_conflict("the merged file does not load: " + problem.reason, ours,
                                       theirs);
        }
    }
    return r;
}

}  // namespace korv
