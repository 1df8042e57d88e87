// korvlib import kicad: KiCad footprints added to a data set as units.
#pragma once

#include <ostream>
#include <string>

namespace korv {

struct ImportOptions {
    std::string source;  // a FOOTPRINT.kicad_mod file or a LIB.pretty folder
    std::string dir = ".";
    double pitch_mm = 0;   // 0: the pitch of the link file, else the default
    std::string name;      // --name: the unit name of a single footprint
    bool replace = false;  // --replace: into the unit that came from the same footprint
    bool dry_run = false;
};

// Each footprint of SOURCE (one .kicad_mod file, or every .kicad_mod file of a folder, in
// name order) added as a unit in the lowest free slot that no library entry names, then the
// unit files and the link file saved. A footprint that cannot be added is one line on err
// with every reason. Exit status: 0 every footprint added, 1 some added and some refused, 2
// none added (or the data set could not be loaded or saved).
int run_import_kicad(const ImportOptions& options, std::ostream& out, std::ostream& err);

}  // namespace korv
