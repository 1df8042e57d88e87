// The subcommands that work with KiCad: export kicad (footprints), export equ (footprint
// associations) and import kicad (footprints as units). Their arguments and help are read
// and written from the one description of the subcommands (cli/help.h).
#pragma once

#include "cli/subcommands.h"  // run_export_kicad, run_export_equ, run_import_kicad_command

namespace korv {}  // namespace korv
