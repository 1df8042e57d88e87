// The subcommands that work with KiCad: export kicad (footprints), export equ (footprint
// associations) and import kicad (footprints as units): their arguments, help and runs.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace korv {

// The command when args are one of these subcommands (or export/import --help), nothing
// for any other command line.
std::optional<Command> parse_kicad_command(const std::vector<std::string>& args);

// Runs export kicad, export equ or import kicad; the exit status.
int run_kicad_command(const Command& cmd, std::ostream& out, std::ostream& err);

// korvlib export --help and korvlib import --help.
std::string export_help_text();
std::string import_help_text();

}  // namespace korv
