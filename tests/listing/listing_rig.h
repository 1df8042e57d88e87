// A System on the scripted platform with the screen, the pointer and the icon table set
// up as start-up sets them, the 49 reserved library words in place and no units: tests
// add the library entries and units they print. The screen gets a pattern first so
// that a frame left behind, or a wrong restore, shows in the planes.
#pragma once

#include <string>

#include "platform/scripted/scripted_platform.h"
#include "shell/system.h"

namespace korv::test {

struct ListingRig {
    ScriptedPlatform p;
    System sys{p};
    decltype(Planes::plane) before{};

    ListingRig() {
        EXPECT_EQ(start_devices(sys), nullptr);
        sys.icons.load(CADICON.data(), 0, 199);
        sys.units.clear_units();
        sys.units.clear_names();
        sys.library.cut_at(1);
        for (int i = 1; i < SYSTEMSYM; ++i) entry("RSV" + std::to_string(i), 0, CAMCOM);
        for (int y = 0; y < 400; y += 20) sys.planes.fill_box(0, y, 639, y + 9, 1 + y / 20 % 15);
        before = sys.planes.plane;
    }

    void entry(const std::string& name, int16_t pat, uint8_t typ = CAMPAT) {
        SYMREC r;
        r.TYP = typ;
        r.PAT = pat;
        r.WOD = name;
        sys.library.add_entry(r);
    }
    // A unit in use: its name and a record of `pins` pins.
    void unit(int slot, const std::string& name, int pins) {
        UNITREC rec{};
        rec.NUM = static_cast<uint8_t>(pins);
        for (int k = 0; k < pins; ++k)
            rec.LOC[k] = {static_cast<uint8_t>(k % 2), static_cast<uint8_t>(k / 2)};
        sys.units.put_unit(static_cast<int16_t>(slot), unitrec_to_bytes(rec));
        name_only(slot, name);
    }
    // A slot in use in the name table without a record in the store.
    void name_only(int slot, const std::string& name) { sys.units.set_name_entry(slot, {name, 0}); }
    // A slot not in use that still carries an old name.
    void stale_name(int slot, const std::string& name) {
        sys.units.set_name_entry(slot, {name, -1});
    }
};

}  // namespace korv::test
