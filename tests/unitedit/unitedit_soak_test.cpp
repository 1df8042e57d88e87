// Random keys and pointer events over the unit editor (the list, its frames and the pin
// editor). Whatever the operator does, the store and the name table stay consistent and
// what would be saved reads back the same.
#include <gtest/gtest.h>

#include <random>

#include "unitedit/unitedit_fixture.h"

namespace korv {
namespace {

void random_script(ScriptedPlatform& p, std::mt19937& rng, int events) {
    const char letters[] = "SDERTLYNsdertlyn0123456789AB ";
    std::uniform_int_distribution<int> kind(0, 99), small(-30, 30);
    for (int i = 0; i < events; ++i) {
        const int k = kind(rng);
        if (k < 30) {
            const uint8_t codes[] = {keycode::UP,    keycode::DOWN,    keycode::LEFT,
                                     keycode::RIGHT, keycode::ROLL_UP, keycode::ROLL_DOWN,
                                     keycode::INS,   keycode::DEL};
            p.special(codes[rng() % std::size(codes)]);
        } else if (k < 55) {
            p.chr(letters[rng() % (sizeof letters - 1)]);
        } else if (k < 65) {
            p.enter();
        } else if (k < 68) {
            p.esc();
        } else if (k < 90) {
            p.move(small(rng), small(rng));
        } else if (k < 98) {
            p.click(0);
        } else {
            p.click(1);
        }
    }
}

TEST(UnitEditorSoak, RandomInputKeepsTheStoreAndTheNamesConsistent) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        test::UnitEditFixture f;
        f.p.set_idle_limit(5);
        f.add_unit(0, "A", {{0, 0}, {1, 0}});
        f.add_unit(2, "B", {{3, 3}});
        f.add_unit(998, "C", {{0, 0}, {0, 1}, {0, 2}});
        std::mt19937 rng(seed);
        random_script(f.p, rng, 2500);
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
        ASSERT_TRUE(u.save_unit_file(IDSTR));
        ASSERT_TRUE(u.save_name_file());
        ScriptedPlatform p2;
        System again(p2);
        ASSERT_TRUE(again.units.load_unit_file(IDSTR));
        ASSERT_TRUE(again.units.load_name_file());
        EXPECT_EQ(again.units.unit_file_bytes(), units);
        EXPECT_EQ(again.units.uname_file_bytes(), names);
    }
}

}  // namespace
}  // namespace korv
