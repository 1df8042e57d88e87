// The footprint reader of korvlib import kicad on any bytes; a footprint it reads becomes a
// unit inside the pin editor's grid, or is refused with its reasons, never anything between.
#include "fuzz_common.h"
#include "kicad/kicad_import.h"
#include "kicad/kicad_mod.h"

using namespace korv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const std::string_view text = fuzz::as_bytes(data, size);
    const std::optional<KicadFootprint> fp = read_kicad_footprint(text, error);
    if (!fp) {
        fuzz::check(!error.empty(), "a refused file has a reason");
        return 0;
    }
    for (const KicadPad& p : fp->pads) {
        fuzz::check(p.begin < p.end && p.end <= text.size(), "a pad's text lies in the file");
        fuzz::check(p.at_begin > p.begin && p.at_end < p.end, "its position lies in the pad");
    }
    const PinPattern pat = footprint_pattern(*fp, 1.27);
    fuzz::check(pat.pins.empty() != pat.reasons.empty(), "pins or reasons, never both");
    fuzz::check(pat.pins.size() <= 255, "at most 255 pins");
    fuzz::check(pat.pins.size() == pat.pad_of.size(), "a pad for every pin");
    for (const LOCATION& p : pat.pins) {
        fuzz::check(unit_reach().contains(p.X, p.Y), "pins inside the reachable area");
    }
    return 0;
}
