// The units as KiCad footprints, and the library as a table for spreadsheets and BOM tools.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "cli/dataset.h"
#include "kicad/kicad_mod.h"
#include "kicad/link_file.h"

namespace korv {

inline constexpr double kDefaultPitch_mm = 1.27;
// Copper left between the pads of the two closest pins, and the ring of copper round a
// drill, where the pad and the drill are made smaller to keep them.
inline constexpr double kPadClearance_mm = 0.25;
inline constexpr double kPadRing_mm = 0.175;

// Sizes of the footprints, in millimetres.
struct FootprintSizes {
    // One grid step: 0.05 inch, half the 0.1 inch spacing of through-hole parts, as the
    // units draw neighbouring pins of such parts two grid points apart.
    double pitch_mm = kDefaultPitch_mm;
    double drill_mm = 0.8;  // the hole of a pad
    double pad_mm = 1.6;    // the copper of a pad, square for pin 1, round for the others
    // Given on the command line: then every pad has them. Otherwise pad_mm and drill_mm
    // are the largest sizes, made smaller for a unit whose pins are closer (pad_sizes).
    bool pitch_given = false;
    bool pad_given = false;
    bool drill_given = false;
};

// The pad and drill of slot's unit: those given, or the largest sizes made smaller where
// the unit's two closest pins (d mm apart) need it: the pad at most d - 0.25 mm, the drill
// at most the pad - 0.35 mm, both rounded down to 0.01 mm (no smaller than 0.5 and 0.3 mm).
FootprintSizes pad_sizes(const DataSet& data, int slot, const FootprintSizes& sizes);

// A unit name made safe as a footprint and file name: letters, digits and "_", "-", "."
// and "+" stay, every other byte becomes "_"; a name of nothing but dots or underscores
// (or nothing) becomes unit_SLOT.
std::string footprint_base_name(const std::string& unit_name, int slot);

// The footprint name of every slot that is exported (in use, with at least one pin), in
// ascending slot order; a name already taken, ignoring case, gets _2, _3, ... so that the
// files stay apart on every file system. A unit imported from KiCad (link) is named after
// the footprint it came from.
std::map<int, std::string> footprint_names(const DataSet& data, const LinkFile* link = nullptr);

// The text of the .kicad_mod file of slot's unit (KiCad 6 footprint format). A unit imported
// from KiCad (linked) whose pins are still those imported is its original file, unchanged.
// Otherwise the footprint is drawn from the pins: pads at pin times pitch from grid point
// (0, 0) (where it lay in the original for an imported unit), each pad the original's pad
// of the same number where there is one (its size, drill, shape and layers as they were),
// else of the sizes of pad_sizes; an outline on silkscreen and fabrication layer, pin 1
// marked on both (a corner mark on the silkscreen, a cut corner on the fabrication
// outline), ${REFERENCE} on the fabrication layer and a courtyard 0.25 mm outside the
// silkscreen, on the 0.01 mm grid.
std::string kicad_footprint(const DataSet& data, int slot, const std::string& name,
                            const FootprintSizes& sizes, const LinkedUnit* linked = nullptr);

// Two pads of the unit that overlap at these sizes (after pad_sizes): a message, or "".
std::string overlapping_pads(const DataSet& data, int slot, const FootprintSizes& sizes);

// The library proper as CSV (RFC 4180: CR LF, quoted where needed): a header line, then
// one line per entry with its number as the editor shows it, name, kind, unit slot, unit
// name and the footprint name the export gives that unit.
std::string library_csv(const DataSet& data);

// The footprint associations of KiCad's footprint assignment tool (an equivalence file):
// for each library entry bound to a unit that gets a footprint, in entry order, the line
//   'PART' 'LIBRARY:FOOTPRINT'
// with the footprint names of footprint_names. A comment line at the top says what made it.
struct EquText {
    std::string text;
    int lines = 0;
    int without_unit = 0;  // entries bound to no slot, an empty slot or a unit without pins
    int not_writable = 0;  // names the file cannot carry: a ' or a byte outside ASCII
    std::vector<std::string> refused;  // those names, as they are
};
// A blank in a part name is written as "_", as the tool reads it.
EquText equ_text(const DataSet& data, const std::string& library, const LinkFile* link = nullptr);
// Why a library nickname cannot stand before the ":" of a footprint: "" when it can.
std::string library_name_problem(const std::string& library);

// One file of an export: its name in the output folder and its bytes.
struct ExportFile {
    std::string name;
    std::string bytes;
};

// What an export into a folder did, or would do.
struct ExportOutcome {
    std::vector<std::string> replaced;  // names of files that were there before
    std::vector<std::string> added;
    std::size_t others = 0;  // footprint files of the folder that are not written
    std::string failed;      // the path that could not be written, with the reason
};

// Writes files into folder (which exists), reading the folder once. Each file is written
// under a hidden temporary name beside its final one, its writing to disk started at
// once; when all are written, each is flushed and only then renamed to its final name,
// and the folder itself is flushed last. So a finished export is on disk, and one that
// is cut short leaves every final name with its old file or a whole new one. A
// temporary file an earlier export of this machine left behind (its process gone) is
// removed; no other file is touched. A name the folder holds as something other than a
// regular file or a link, or a file the user may not write, stops the export before
// anything is written. dry_run: only
// counts. False on a failure, with failed set; the temporary files are then removed.
bool write_export_files(const std::string& folder, const std::vector<ExportFile>& files,
                        bool dry_run, ExportOutcome& outcome);

}  // namespace korv
