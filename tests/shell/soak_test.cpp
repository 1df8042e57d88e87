// A long random run over every screen: no crash, no hang, the save stacks balanced each
// time the main menu is back, and no file written unless an exit question got a YES.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "support/test_support.h"

namespace korv {
namespace {

using test::TempDir;

void random_script(ScriptedPlatform& p, uint32_t seed, int events, bool allow_yes) {
    std::mt19937 rng(seed);
    const std::string letters =
        allow_yes ? "TtLlSsDdEeRrIiAaUuYyNn0123456789 -_xX" : "TtLlSsDdEeRrIiAaUuNn0123456789 -_xX";
    const uint8_t specials[] = {keycode::UP,    keycode::DOWN,    keycode::LEFT,
                                keycode::RIGHT, keycode::ROLL_UP, keycode::ROLL_DOWN,
                                keycode::INS,   keycode::DEL,     0x1B};
    for (int i = 0; i < events; ++i) {
        int r = static_cast<int>(rng() % 100);
        if (r < 25) {
            p.chr(letters[rng() % letters.size()]);
        } else if (r < 45) {
            p.special(specials[rng() % std::size(specials)]);
        } else if (r < 55) {
            p.enter();
        } else if (r < 60) {
            p.esc();
        } else if (r < 63) {
            p.chr(8);
        } else if (r < 85) {
            p.move(static_cast<int>(rng() % 41) - 20, static_cast<int>(rng() % 41) - 20);
        } else if (r < 95) {
            // Left clicks answer YES too when they land on the button.
            if (allow_yes) p.click(0);
        } else {
            p.click(1);
        }
    }
}

class Soak : public ::testing::TestWithParam<uint32_t> {};

TEST_P(Soak, RandomInputKeepsTheProgramSoundAndWritesOnlyOnYes) {
    const uint32_t seed = GetParam();
    const bool allow_yes = seed % 2 == 1;
    TempDir dir;
    test::write_data_set(dir, 40, 30);
    dir.write("err/first.err", "X\r\nERROR PARTS : R1\r\nERROR PARTS : C7\r\n");
    dir.write("err/second.err", "X ERROR PARTS : IC3 ERROR PARTS : R1");
    std::map<std::string, std::string> before;
    for (const char* f : {"tezo.sys", "tezo.lib", "tezo.unt", "tezo.nam"}) before[f] = dir.read(f);

    ScriptedPlatform p;
    p.set_idle_limit(5);
    random_script(p, seed, 20000, allow_yes);
    int returns = 0;
    int runs = 0;
    int yes_answers = 0;
    // The program is started again each time the operator leaves, until the input is used up.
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
        yes_answers += sys.main_menu.yes_answers;
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_GT(runs, 1);
    EXPECT_GT(returns, 1000);
    if (yes_answers == 0) {
        for (const auto& [name, bytes] : before) EXPECT_EQ(dir.read(name), bytes) << name;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "err" || before.count(name)) << "stray file " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace
}  // namespace korv
