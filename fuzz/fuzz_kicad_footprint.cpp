// The footprint reader of korvlib import kicad on any bytes; a footprint it reads becomes a
// unit inside the pin editor's grid, or is refused with a reason, never anything between.
#include "cli/kicad_import.h"
#include "cli/kicad_mod.h"
#include "fuzz_common.h"

using namespace korv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const std::optional<KicadFootprint> fp =
        read_kicad_footprint(fuzz::as_bytes(data, size), error);
    if (!fp) {
        fuzz::check(!error.empty(), "a refused file has a reason");
        return 0;
    }
    std::string reason;
    const std::vector<LOCATION> pins = footprint_pins(*fp, 1.27, reason);
    fuzz::check(pins.empty() != reason.empty(), "pins or a reason, never both");
    fuzz::check(pins.size() <= 255, "at most 255 pins");
    for (const LOCATION& p : pins) {
        fuzz::check(p.X <= kEditorLastColumn && p.Y <= kEditorLastRow, "pins inside the grid");
    }
    return 0;
}
