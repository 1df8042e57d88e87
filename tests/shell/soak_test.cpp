// Long random runs over every screen, each from a mix of events: no crash, no hang, the save
// stacks balanced each time the main menu is back, and no file written unless an exit
// question got a YES.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "shell/soak_driver.h"
#include "support/test_support.h"

namespace korv {
namespace {

using test::EventMix;
using test::SoakEvent;
using test::TempDir;

// Every screen with the old keys and the pointer; with YES the exit questions may be
// answered yes (Y, or a left click on the button).
EventMix every_screen_mix(bool allow_yes) {
    EventMix mix;
    mix.letters =
        allow_yes ? "TtLlSsDdEeRrIiAaUuYyNn0123456789 -_xX" : "TtLlSsDdEeRrIiAaUuNn0123456789 -_xX";
    mix.specials = {keycode::UP,    keycode::DOWN,    keycode::LEFT,
                    keycode::RIGHT, keycode::ROLL_UP, keycode::ROLL_DOWN,
                    keycode::INS,   keycode::DEL,     0x1B};
    mix.shares = {{25, SoakEvent::letter}, {45, SoakEvent::special},   {55, SoakEvent::enter},
                  {60, SoakEvent::esc},    {63, SoakEvent::backspace}, {85, SoakEvent::move}};
    // Left clicks answer YES too when they land on the button.
    if (allow_yes) mix.shares.push_back({95, SoakEvent::left_click});
    mix.shares.push_back({100, SoakEvent::right_click});
    return mix;
}

// The new keys and the wheel among the old ones: F and F3 with names and numbers, Home,
// End, the wheel, deletes answered either way; no Y, so no file may change.
EventMix find_mix() {
    EventMix mix;
    mix.letters = "FfFfTtLlDdRrUuEeNnPART0123456789 x";
    mix.specials = {keycode::HOME,    keycode::HELP,      keycode::F3,  keycode::UP, keycode::DOWN,
                    keycode::ROLL_UP, keycode::ROLL_DOWN, keycode::DEL, 0x1B};
    mix.shares = {{35, SoakEvent::letter},      {55, SoakEvent::special}, {65, SoakEvent::enter},
                  {70, SoakEvent::esc},         {85, SoakEvent::wheel},   {95, SoakEvent::move},
                  {100, SoakEvent::right_click}};
    mix.move_x = 0;
    return mix;
}

struct SoakCase {
    const char* name;
    EventMix mix;
    bool may_answer_yes;
    int library_entries, units;  // the data set played on
    int least_returns;           // passes of the main menu the run must reach
    uint32_t seed;
};

void PrintTo(const SoakCase& c, std::ostream* os) {
    *os << c.name << " seed " << c.seed;
}

class Soak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(Soak, RandomInputKeepsTheProgramSoundAndWritesOnlyOnYes) {
    const SoakCase& c = GetParam();
    TempDir dir;
    test::write_data_set(dir, c.library_entries, c.units);
    dir.write("err/first.err", "X\r\nERROR PARTS : R1\r\nERROR PARTS : C7\r\n");
    dir.write("err/second.err", "X ERROR PARTS : IC3 ERROR PARTS : R1");
    std::map<std::string, std::string> before;
    for (const char* f : {"tezo.sys", "tezo.lib", "tezo.unt", "tezo.nam"}) before[f] = dir.read(f);

    ScriptedPlatform p;
    p.set_idle_limit(5);
    test::play_random_events(p, c.mix, c.seed, 20000);
    const test::SoakOutcome outcome = test::run_sessions(p);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(outcome.runs, 1);
    EXPECT_GT(outcome.returns, c.least_returns);
    if (!c.may_answer_yes) {
        EXPECT_EQ(outcome.yes_answers, 0);
    }
    if (outcome.yes_answers == 0) {
        for (const auto& [name, bytes] : before) EXPECT_EQ(dir.read(name), bytes) << name;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "err" || before.count(name)) << "stray file " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Mixes, Soak,
    ::testing::Values(
        SoakCase{"every screen", every_screen_mix(true), true, 40, 30, 1000, 1},
        SoakCase{"every screen, no yes", every_screen_mix(false), false, 40, 30, 1000, 2},
        SoakCase{"every screen", every_screen_mix(true), true, 40, 30, 1000, 3},
        SoakCase{"every screen, no yes", every_screen_mix(false), false, 40, 30, 1000, 4},
        SoakCase{"find, jumps and wheel", find_mix(), false, 300, 200, 100, 11},
        SoakCase{"find, jumps and wheel", find_mix(), false, 300, 200, 100, 12},
        SoakCase{"find, jumps and wheel", find_mix(), false, 300, 200, 100, 13}));

}  // namespace
}  // namespace korv
