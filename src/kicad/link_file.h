// The link file of a data set: what korvlib keeps beside the four data files about how the
// set meets KiCad. The other programs of the family do not read it. It holds the pitch the
// set was imported with (export and import use it when no --pitch is given) and, for each
// unit imported from KiCad, the library and footprint it came from, its pins as imported,
// where grid point (0, 0) lay in the footprint and the footprint file as it was.
//
// The file is one s-expression:
//   (korvlib_link (version 1) (pitch 2.54)
//     (unit 12 (name "PH1X02P254V") (library "Connector_PinHeader_2.54mm")
//       (footprint "PinHeader_1x02_P2.54mm_Vertical") (origin 0 0) (pins 0 0 0 2)
//       (original "...the .kicad_mod file, quoted...")))
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "store/dataset.h"
#include "store/unit_store.h"

namespace korv {

// Its name, kLinkFileName, is the data set's (store/dataset.h), which saves and cleans it
// up with the data files.

struct LinkedUnit {
    std::string name;        // the unit's name when it was imported
    std::string library;     // the KiCad library (the .pretty folder without .pretty)
    std::string footprint;   // the footprint's name
    double origin_x_mm = 0;  // where grid point (0, 0) lay in the footprint
    double origin_y_mm = 0;
    std::vector<LOCATION> pins;  // the pins as imported
    std::string original;        // the .kicad_mod file's bytes
};

struct LinkFile {
    double pitch_mm = 0;              // 0: none recorded
    std::map<int, LinkedUnit> units;  // by slot
};

// The bytes of the file.
std::string link_file_bytes(const LinkFile& link);
// Reads the bytes of a link file; false with the reason in error when they are not one.
bool parse_link_file(std::string_view bytes, LinkFile& link, std::string& error);
// The link file of the data folder: true with an empty link when there is none; false with
// the reason when it is there but cannot be read.
bool load_link_file(const DataFolder& folder, LinkFile& link, std::string& error);
// Writes the link file of the data folder through the data files' careful writer.
bool save_link_file(const DataFolder& folder, const LinkFile& link, std::string& error);

// The linked unit of slot when the unit there is still the one imported (same name); else
// nullptr.
const LinkedUnit* linked_unit(const LinkFile& link, const UnitStore& units, int slot);
// True when slot's pins are still those imported.
bool pins_unchanged(const LinkedUnit& linked, const UnitStore& units, int slot);

}  // namespace korv
