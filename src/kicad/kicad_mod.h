// The footprint files of KiCad (.kicad_mod, the s-expression format of KiCad 5 to 9) as
// far as a unit needs them: the footprint's name and each pad's number, kind and centre.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korv {

struct KicadPad {
    std::string number;  // as written ("1", "A3", "" for a hole without a number)
    std::string kind;    // thru_hole, np_thru_hole, smd or connect
    double x_mm = 0;     // the centre, relative to the footprint's origin; y runs down
    double y_mm = 0;
};

struct KicadFootprint {
    std::string name;  // the name the file gives itself
    std::vector<KicadPad> pads;
};

// Reads the text of one .kicad_mod file: a list headed "footprint" (KiCad 6 on) or
// "module" (KiCad 5). Nothing, with the reason in error, for a text that is not one: a
// list that does not close, a pad without a number, a kind or a position.
std::optional<KicadFootprint> read_kicad_footprint(std::string_view text, std::string& error);

// The largest .kicad_mod file read; KiCad's biggest footprints (large BGAs with 3D models
// named) stay far below it.
constexpr std::size_t KICAD_MOD_MAX = std::size_t{8} << 20;

}  // namespace korv
