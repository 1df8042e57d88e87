// The subcommands that work with KiCad: export kicad (footprints), export equ (footprint
// associations) and import kicad (footprints as units). Their arguments and help are read
// and written from the one description of the subcommands (cli/help.h).
#pragma once

#include <ostream>
#include <string>

#include "cli/cli.h"

namespace korv {

// Runs export kicad, export equ or import kicad; the exit status.
int run_kicad_command(const Command& cmd, std::ostream& out, std::ostream& err);

}  // namespace korv
