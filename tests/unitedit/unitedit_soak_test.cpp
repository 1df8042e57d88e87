// Random keys and pointer events over the unit editor (the list, its frames and the pin
// editor). Whatever the operator does, the store and the name table stay consistent and
// what would be saved reads back the same.
#include <gtest/gtest.h>

#include "shell/soak_driver.h"
#include "unitedit/unitedit_fixture.h"

namespace korv {
namespace {

// The list's command letters and keys, its frames' answers and the pointer.
test::EventMix unit_editor_mix() {
    test::EventMix mix;
    mix.letters = "SDERTLYNsdertlyn0123456789AB ";
    mix.specials = {keycode::UP,      keycode::DOWN,      keycode::LEFT, keycode::RIGHT,
                    keycode::ROLL_UP, keycode::ROLL_DOWN, keycode::INS,  keycode::DEL};
    mix.shares = {{30, test::SoakEvent::special},     {55, test::SoakEvent::letter},
                  {65, test::SoakEvent::enter},       {68, test::SoakEvent::esc},
                  {90, test::SoakEvent::move},        {98, test::SoakEvent::left_click},
                  {100, test::SoakEvent::right_click}};
    mix.move_x = mix.move_y = 30;
    return mix;
}

TEST(UnitEditorSoak, RandomInputKeepsTheStoreAndTheNamesConsistent) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        test::UnitEditFixture f;
        f.p.set_idle_limit(5);
        f.add_unit(0, "A", {{0, 0}, {1, 0}});
        f.add_unit(2, "B", {{3, 3}});
        f.add_unit(998, "C", {{0, 0}, {0, 1}, {0, 2}});
        test::play_random_events(f.p, unit_editor_mix(), seed, 2500);
        try {
            while (!f.p.script_done()) f.sys->unit_editor.visit();
        } catch (const ScriptExhausted&) {
            // The script ended inside a screen: the state up to there is checked.
        }
        UnitStore& u = f.sys->units;
        EXPECT_EQ(u.unit_count(), u.units_in_use());
        for (int s = 0; s < 1000; ++s) {
            if (!u.slot_in_use(s)) continue;
            EXPECT_LE(u.slot_name(s).size(), 12u) << s;
            BYTETYP rec{};
            ASSERT_TRUE(u.get_unit(static_cast<int16_t>(s), rec)) << s;
            for (int k = 0; k < rec[0]; ++k) {
                EXPECT_LE(rec[8 + 2 * k], 35) << s;  // pins stay where the pointer reaches
                EXPECT_LE(rec[9 + 2 * k], 39) << s;
            }
        }
        const std::string units = u.unit_file_bytes();
        const std::string names = u.uname_file_bytes();
        ASSERT_TRUE(f.sys->data.save_unit_file());
        ASSERT_TRUE(f.sys->data.save_name_file());
        ScriptedPlatform p2;
        System again(p2);
        ASSERT_TRUE(again.data.load_units());
        ASSERT_TRUE(again.data.load_names());
        EXPECT_EQ(again.units.unit_file_bytes(), units);
        EXPECT_EQ(again.units.uname_file_bytes(), names);
    }
}

}  // namespace
}  // namespace korv
