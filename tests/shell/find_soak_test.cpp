// A long random run in which the new keys and the wheel come among the old ones: F and
// F3 with names and numbers, Home, End, the wheel, deletes answered either way. No crash,
// no hang, the save stacks balanced whenever the main menu is back, and no file written
// while no exit question got a YES.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "support/test_support.h"

namespace korv {
namespace {

using test::TempDir;

void random_script(ScriptedPlatform& p, uint32_t seed, int events) {
    std::mt19937 rng(seed);
    // No Y: no exit question is answered YES, so no file may change.
    const std::string letters = "FfFfTtLlDdRrUuEeNnPART0123456789 x";
    const uint8_t specials[] = {keycode::HOME,      keycode::HELP, keycode::F3,
                                keycode::UP,        keycode::DOWN, keycode::ROLL_UP,
                                keycode::ROLL_DOWN, keycode::DEL,  0x1B};
    for (int i = 0; i < events; ++i) {
        const int r = static_cast<int>(rng() % 100);
        if (r < 35) {
            p.chr(letters[rng() % letters.size()]);
        } else if (r < 55) {
            p.special(specials[rng() % std::size(specials)]);
        } else if (r < 65) {
            p.enter();
        } else if (r < 70) {
            p.esc();
        } else if (r < 85) {
            p.wheel(static_cast<int>(rng() % 9) - 4);
        } else if (r < 95) {
            p.move(0, static_cast<int>(rng() % 41) - 20);
        } else {
            p.click(1);
        }
    }
}

class FindSoak : public ::testing::TestWithParam<uint32_t> {};

TEST_P(FindSoak, RandomFindsJumpsAndWheelKeepTheProgramSoundAndWriteNothing) {
    TempDir dir;
    test::write_data_set(dir, 300, 200);
    std::map<std::string, std::string> before;
    for (const char* f : {"tezo.sys", "tezo.lib", "tezo.unt", "tezo.nam"}) before[f] = dir.read(f);

    ScriptedPlatform p;
    p.set_idle_limit(5);
    random_script(p, GetParam(), 20000);
    int returns = 0;
    int runs = 0;
    while (!p.script_done()) {
        System sys(p);
        ++runs;
        sys.main_menu.on_poll = [&] {
            ++returns;
            ASSERT_EQ(sys.planes.saves_pushed, 0) << "screen saves left outstanding";
            ASSERT_EQ(sys.planes.modes_pushed, 0) << "write modes left pushed";
            ASSERT_EQ(sys.pointer.stack_depth(), 1) << "pointer set-ups left pushed";
            ASSERT_EQ(sys.menus.pushed, 0) << "menu tables left pushed";
        };
        try {
            EXPECT_EQ(run_program(sys), 0);
        } catch (const ScriptExhausted&) {
        }
        EXPECT_EQ(sys.main_menu.yes_answers, 0);
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_GT(runs, 1);
    EXPECT_GT(returns, 100);
    for (const auto& [name, bytes] : before) EXPECT_EQ(dir.read(name), bytes) << name;
}

INSTANTIATE_TEST_SUITE_P(Seeds, FindSoak, ::testing::Values(11u, 12u, 13u));

}  // namespace
}  // namespace korv
