/*
 * Turns KiCad footprint files into units of a data set. The source is resolved to a list of files,
 * the data set is loaded, and each file then passes through reading, naming, the conversion of its
 * pads to grid points and the search for a slot, ending as a new unit in memory. A file that fails
 * a step is refused with its reason and the next one is tried. The unit files are saved once,
 * after the last footprint, so a dry run does the same work and merely leaves out the save.
 */
#include "cli/kicad_import.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "base/quote.h"
#include "cli/export.h"
#include "cli/paths.h"
#include "inspect/check.h"
#include "store/safesave.h"
#include "store/textfile.h"

namespace korv {

namespace {

constexpr const char* kCommand = "korvlib import kicad";

// The grid point nearest to mm, and whether mm is within the tolerance of it.
bool on_grid(double mm, double pitch_mm, long& step) {
    // Gives the caller a defined step when the answer is false. The test below is written as a
    // negated "less than" so that a NaN, as from 0 / 0, is turned away too; "greater or equal"
    // would let it through to lround.
    step = 0;
    // Far beyond any grid the units have, and beyond what a step count holds.
    if (!(std::fabs(mm / pitch_mm) < 1e6)) return false;
    step = std::lround(mm / pitch_mm);
    // The extra 1e-9 absorbs floating-point rounding, so a pad exactly at the tolerance still
    // passes.
    return std::fabs(mm - static_cast<double>(step) * pitch_mm) <= kGridTolerance_mm + 1e-9;
}

// Pad numbers 1 to n, and the pads in that order; "" or why not.
std::string order_pads(const KicadFootprint& fp, std::vector<const KicadPad*>& ordered) {
    // Keyed by the number and not the text, so pad 10 comes after pad 9. The pointers lead into
    // fp.pads, so fp has to outlive ordered.
    std::map<long, const KicadPad*> by_number;
    for (const KicadPad& p : fp.pads) {
        // Digits only, and at most 6 of them, so stol below can neither throw nor overflow.
        if (p.number.empty() || p.number.size() > 6 ||
            p.number.find_first_not_of("0123456789") != std::string::npos) {
            return "pad '" + p.number + "' at (" + mm_text(p.x_mm) + ", " + mm_text(p.y_mm) +
                   ") mm has no number 1, 2, 3 ..., so the pads cannot be put in pin order";
        }
        const long n = std::stol(p.number);
        // Compares values, so "1" and "01" count as the same number.
        if (!by_number.emplace(n, &p).second) {
            return "pad number " + p.number + " is given to more than one pad";
        }
    }
    long expected = 1;
    // The map is walked in ascending order, so the first mismatch shows the gap: pads 1, 2 and 4
    // stop at 4 with expected at 3, and pad 3 is reported missing.
    for (const auto& [n, pad] : by_number) {
        if (n != expected) {
            return "the pads are not numbered 1 to " + std::to_string(by_number.size()) + " (pad " +
                   std::to_string(expected) + " is missing), so pin " + std::to_string(expected) +
                   " would be another pad";
        }
        ordered.push_back(pad);
        ++expected;
    }
    return "";
}

std::string plural(long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The lowest slot without a unit and without a record.
int free_slot(const UnitStore& units) {
    for (int s = 0; s < UINXMAX; ++s) {
        // Both tests are needed: a slot may have no unit by one and still have a record by the
        // other. The result is -1 when no slot passes both.
        if (!units.slot_in_use(s) && units.unit_position(static_cast<int16_t>(s)) == UNIT_NONE) {
            return s;
        }
    }
    return -1;
}

// Bytes the records in use take in the unit store.
std::size_t store_bytes_in_use(const UnitStore& units) {
    std::size_t total = 0;
    for (int s = 0; s < UINXMAX; ++s) {
        // Slots without a record give a null pointer and add nothing. The first byte of a record
        // is its pin count, from which its size follows.
        if (const uint8_t* rec = units.record_of_slot(static_cast<int16_t>(s))) {
            total += unit_record_size(rec[0]);
        }
    }
    return total;
}

// The one way this command writes the data set: the unit files, as the editor saves them
// at its exit question (the same careful saving, the same check that neither file changed
// on disk since it was loaded). False with the reason in error.
bool save_units(DataSet& data, std::string& error) {
    // Has to come before the save, which would otherwise overwrite what another program wrote
    // since the load.
    if (data.units.unit_files_changed_on_disk(IDSTR)) {
        error = data_file_name(DataFile::units) + " or " + data_file_name(DataFile::names) +
                " changed on disk while the footprints were read; nothing was saved, run the "
                "import again";
        return false;
    }
    SaveReport report;
    if (!data.units.save_unit_files(IDSTR, &report)) {
        error = report.failed.empty() ? std::string("the unit files could not be saved")
                                      : report.failed + " could not be written" +
                                            (report.reason.empty() ? "" : ": " + report.reason);
        if (!report.kept.empty()) error += "; its old bytes are kept in " + report.kept;
        return false;
    }
    return true;
}

// One footprint file to import. It carries two paths because a relative name is resolved for
// reading, while messages repeat what the operator typed.
struct Source {
    std::string path;   // absolute, for reading
    std::string shown;  // as the operator named it, for messages
    std::string file;   // the name of the .kicad_mod file
};

// The footprint files SOURCE names; false after saying why there are none.
bool footprint_files(const std::string& source, const std::string& shown,
                     std::vector<Source>& files, std::ostream& err) {
    struct stat st {};
    if (::stat(source.c_str(), &st) != 0) {
        err << kCommand << ": " << quoted_for_terminal(shown) << ": " << std::strerror(errno)
            << "\n";
        return false;
    }
    // A source that is not a folder is taken whatever its name; the .kicad_mod ending is asked for
    // only when a folder is searched.
    if (!S_ISDIR(st.st_mode)) {
        const std::size_t slash = source.rfind('/');
        files.push_back(
            {source, shown, slash == std::string::npos ? source : source.substr(slash + 1)});
        return true;
    }
    DIR* dir = ::opendir(source.c_str());
    if (dir == nullptr) {
        err << kCommand << ": " << quoted_for_terminal(shown) << ": " << std::strerror(errno)
            << "\n";
        return false;
    }
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        // ".kicad_mod" has 10 characters, so a longer name leaves at least one for the unit name.
        // Names starting with a dot are passed over.
        if (name.size() > 10 && name[0] != '.' &&
            name.compare(name.size() - 10, 10, ".kicad_mod") == 0) {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    // readdir gives no fixed order. Slots are handed out in the order of this list, so sorting
    // makes the same folder give the same slots each time.
    std::sort(names.begin(), names.end());
    for (const std::string& n : names)
        files.push_back({join_path(source, n), join_path(shown, n), n});
    if (files.empty()) {
        err << kCommand << ": " << quoted_for_terminal(shown)
            << " holds no footprint (no file NAME.kicad_mod)\n";
        return false;
    }
    return true;
}

}  // namespace

// Converts the pads to pin positions in pad order: element 0 is pad 1. An empty result means
// refusal and comes with a reason, so callers need only test for empty. One unsuitable pad refuses
// the whole footprint, since leaving it out would give a unit that does not match the part.
std::vector<LOCATION> footprint_pins(const KicadFootprint& fp, double pitch_mm,
                                     std::string& reason) {
    reason.clear();
    if (fp.pads.empty()) {
        reason = "it has no pads";
        return {};
    }
    for (const KicadPad& p : fp.pads) {
        if (p.kind == "thru_hole") continue;
        const std::string at = "(" + mm_text(p.x_mm) + ", " + mm_text(p.y_mm) + ") mm";
        if (p.kind == "smd" || p.kind == "connect") {
            reason = "pad '" + p.number + "' at " + at + " is a surface pad (" + p.kind +
                     "); units are through-hole patterns";
        } else if (p.kind == "np_thru_hole") {
            reason = "pad '" + p.number + "' at " + at +
                     " is a hole without copper (np_thru_hole), which no pin stands for";
        } else {
            reason = "pad '" + p.number + "' at " + at + " is of a kind units do not have (" +
                     p.kind + ")";
        }
        return {};
    }
    std::vector<const KicadPad*> ordered;
    reason = order_pads(fp, ordered);
    if (!reason.empty()) return {};
    if (ordered.size() > static_cast<std::size_t>(kMostPins)) {
        reason = "it has " + std::to_string(ordered.size()) + " pads; a unit has at most " +
                 std::to_string(kMostPins) + " pins";
        return {};
    }
    // Steps are counted from the leftmost and topmost pad, so only the distances between pads must
    // fit the grid. At a pitch of 2.54, pads at x 1.00 and 3.54 become steps 0 and 1.
    double min_x = ordered[0]->x_mm, min_y = ordered[0]->y_mm;
    for (const KicadPad* p : ordered) {
        min_x = std::min(min_x, p->x_mm);
        min_y = std::min(min_y, p->y_mm);
    }
    std::vector<std::pair<long, long>> steps;
    for (const KicadPad* p : ordered) {
        long sx = 0, sy = 0;
        if (!on_grid(p->x_mm - min_x, pitch_mm, sx) || !on_grid(p->y_mm - min_y, pitch_mm, sy)) {
            reason = "pad " + p->number + " at (" + mm_text(p->x_mm) + ", " + mm_text(p->y_mm) +
                     ") mm is not on the grid of " + mm_text(pitch_mm) + " mm (within " +
                     mm_text(kGridTolerance_mm) + " mm)";
            return {};
        }
        steps.emplace_back(sx, sy);
    }
    long max_x = 0, max_y = 0;
    for (const auto& [x, y] : steps) {
        max_x = std::max(max_x, x);
        max_y = std::max(max_y, y);
    }
    // Where export put it: the origin is grid point (0, 0), the pattern right of and below it.
    long ox = 0, oy = 0;
    // At a pitch of 2.54, pads at x 5.08 and 7.62 have ox 2 and steps 0 and 1, so they keep
    // columns 2 and 3. A leftmost pad at -2.54 gives ox -1, and the offset is then dropped on both
    // axes: the pattern starts at (0, 0).
    const bool origin_kept = on_grid(min_x, pitch_mm, ox) && on_grid(min_y, pitch_mm, oy) &&
                             ox >= 0 && oy >= 0 && max_x + ox <= kEditorLastColumn &&
                             max_y + oy <= kEditorLastRow;
    if (!origin_kept) ox = oy = 0;
    // A kept origin has passed these limits already, so this catches patterns too large even when
    // moved to (0, 0). The casts to uint8_t below rely on points staying within the editor's last
    // column and row.
    if (max_x > kEditorLastColumn || max_y > kEditorLastRow) {
        reason = "it spans " + std::to_string(max_x + 1) + " x " + std::to_string(max_y + 1) +
                 " grid points of " + mm_text(pitch_mm) + " mm; the pin editor shows " +
                 std::to_string(kEditorLastColumn + 1) + " x " + std::to_string(kEditorLastRow + 1);
        return {};
    }
    std::vector<LOCATION> pins;
    std::map<std::pair<long, long>, std::size_t> taken;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const auto point = std::make_pair(steps[k].first + ox, steps[k].second + oy);
        // When the point is occupied, emplace leaves the map alone and returns the earlier entry,
        // whose index names the first of the two pads. The indexes suit ordered because steps was
        // filled in the same order.
        const auto [it, fresh] = taken.emplace(point, k);
        if (!fresh) {
            reason = "pads " + ordered[it->second]->number + " and " + ordered[k]->number +
                     " lie on the same grid point";
            return {};
        }
        pins.push_back({static_cast<uint8_t>(point.first), static_cast<uint8_t>(point.second)});
    }
    return pins;
}

// Only a to z are changed, whatever the locale: "dip14" becomes "DIP14". Other characters stay as
// they are and are left for unit_name_problem to refuse, as the hyphen in "DIP-14" is.
std::string unit_name_of(const std::string& footprint_name) {
    std::string name = footprint_name;
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return name;
}

// Returns "" for a usable name, otherwise the first reason against it. In the number test, strings
// of ten digits compare in the same order as their values, so "2147483647" is refused and
// "2147483648" passes without any conversion that could overflow.
std::string unit_name_problem(const std::string& name) {
    if (name.empty()) return "the name is empty";
    for (char c : name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
            return "the name " + quoted_name(name) +
                   " holds characters other than letters and digits, which the editor's unit "
                   "names do not";
        }
    }
    if (name.size() > SYMNAME_MAX) {
        return "the name " + quoted_name(name) + " is longer than the " +
               std::to_string(SYMNAME_MAX) + " characters of a unit name";
    }
    // The editor refuses a name that reads as a number: digits only, up to 2,147,483,647.
    if (name.find_first_not_of("0123456789") == std::string::npos &&
        (name.size() < 10 || (name.size() == 10 && name <= "2147483647"))) {
        return "the name " + quoted_name(name) + " reads as a number, which a unit name cannot";
    }
    return "";
}

int run_import_kicad(const std::string& source_arg, const std::string& dir, double pitch_mm,
                     bool dry_run, std::ostream& out, std::ostream& err) {
    // Made absolute before the data set is loaded, so that a change of working directory during
    // loading cannot redirect it.
    const std::string source = absolute_path(source_arg);
    std::vector<Source> files;
    if (!footprint_files(source, source_arg, files, err)) return 2;

    // Declared before data, so it is destroyed after the data set and is still in scope when the
    // folder is named at the end.
    FolderVisit visit;
    const std::unique_ptr<DataSet> data = load_data_in("import kicad", dir, visit, err);
    if (!data) {
        err << kCommand << ": nothing was imported\n";
        return kCannotRead;
    }

    int added = 0;
    int refused = 0;
    std::map<std::string, int> names_taken;  // unit names in use, with their slots
    for (int s = 0; s < UINXMAX; ++s) {
        if (data->units.slot_in_use(s)) names_taken.emplace(data->units.slot_name(s), s);
    }
    for (const Source& f : files) {
        // Only reports and counts; each call has to be followed by continue, or the refused
        // footprint would go on to become a unit.
        auto refuse = [&](const std::string& why) {
            err << kCommand << ": " << quoted_for_terminal(f.shown)
                << ": refused: " << quoted_for_terminal(why) << "\n";
            ++refused;
        };
        std::string bytes;
        if (!read_regular_file(f.path, KICAD_MOD_MAX, bytes)) {
            refuse(is_folder(f.path) ? "a folder, not a footprint file"
                                     : "not a readable file of at most 8 MiB");
            continue;
        }
        std::string why;
        const std::optional<KicadFootprint> fp = read_kicad_footprint(bytes, why);
        if (!fp) {
            refuse("not a KiCad footprint: " + why);
            continue;
        }
        // The file name decides the unit's name: "dip14.kicad_mod" gives the stem "dip14". The
        // name inside the footprint serves only when a single file with another ending was given.
        const std::string stem =
            f.file.size() > 10 && f.file.compare(f.file.size() - 10, 10, ".kicad_mod") == 0
                ? f.file.substr(0, f.file.size() - 10)
                : fp->name;
        const std::string name = unit_name_of(stem);
        why = unit_name_problem(name);
        if (!why.empty()) {
            refuse(why);
            continue;
        }
        // Also holds the units added earlier in this run, so of "dip8.kicad_mod" and
        // "DIP8.kicad_mod" the second is refused.
        if (const auto it = names_taken.find(name); it != names_taken.end()) {
            refuse("a unit named " + quoted_name(name) + " is in slot " +
                   std::to_string(it->second) + " already");
            continue;
        }
        const std::vector<LOCATION> pins = footprint_pins(*fp, pitch_mm, why);
        if (pins.empty()) {
            refuse(why);
            continue;
        }
        // Asked anew for each file, because create_unit below fills a slot, in a dry run as well.
        const int slot = free_slot(data->units);
        if (slot < 0) {
            refuse("every one of the " + std::to_string(UINXMAX) + " unit slots is in use");
            continue;
        }
        // Byte 0 is the pin count, byte 2 the low byte of the slot, and from byte 8 on each pin
        // takes two bytes, X then Y: pin 1 is at 8 and 9, pin 2 at 10 and 11. The rest stays zero.
        // footprint_pins has already held the count to kMostPins.
        BYTETYP record{};
        record[0] = static_cast<uint8_t>(pins.size());
        record[2] = static_cast<uint8_t>(slot & 0xFF);  // the head the pin editor stores
        for (std::size_t k = 0; k < pins.size(); ++k) {
            record[8 + 2 * k] = pins[k].X;
            record[9 + 2 * k] = pins[k].Y;
        }
        if (!data->units.create_unit(static_cast<int16_t>(slot), name, record)) {
            refuse("the unit store is full: its units take " +
                   std::to_string(store_bytes_in_use(data->units)) + " of " +
                   std::to_string(UNITMAX) + " bytes, and this one needs " +
                   std::to_string(unit_record_size(record[0])) + " more");
            continue;
        }
        names_taken.emplace(name, slot);
        ++added;
        out << kCommand << ": " << (dry_run ? "would add" : "added") << " unit " << slot << " "
            << quoted_name(name) << " (" << plural(static_cast<long>(pins.size()), "pin", "pins")
            << ") from " << quoted_for_terminal(f.shown) << "\n";
    }

    const std::string where = absolute_path(".");
    std::string error;
    // Without an added unit nothing is saved and the files stay untouched. Refused footprints do
    // not hold back the others: with three added and one refused, the three are saved and the
    // status is 1.
    if (added > 0 && !dry_run && !save_units(*data, error)) {
        err << kCommand << ": " << quoted_for_terminal(error) << "\n"
            << kCommand << ": nothing was imported\n";
        return 2;
    }
    out << kCommand << ": " << plural(added, "unit", "units") << (dry_run ? " would be" : "")
        << " added to " << where << ", " << plural(refused, "footprint", "footprints") << " refused"
        << (dry_run ? "; nothing was written (--dry-run)" : "") << "\n";
    // A refused footprint is a finding, as an error of check is: 1, never a usage error's 2.
    return refused == 0 ? 0 : 1;
}

}  // namespace korv
