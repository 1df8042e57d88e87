// The one driver of the random runs: a script of events drawn from a mix (how often each
// kind of event comes, which letters and which keys without a character), and the run of
// whole sessions on it with the save stacks checked whenever the main menu is back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/scripted/scripted_platform.h"
#include "shell/system.h"

namespace korv::test {

enum class SoakEvent {
    letter,
    special,
    enter,
    esc,
    backspace,
    move,
    wheel,
    left_click,
    right_click
};

// One kind of event and how often it comes: a draw of 0 to 99 below `below` (and not below
// the row before) gives it.
struct SoakShare {
    int below;
    SoakEvent event;
};

struct EventMix {
    std::string letters;            // the letters the operator types
    std::vector<uint8_t> specials;  // the keys without a character
    std::vector<SoakShare> shares;  // in rising order of `below`; the rest of 100: nothing
    int move_x = 20;                // a move goes up to this far left or right (0: straight)
    int move_y = 20;                // and up to this far up or down
};

// EVENTS events of MIX, drawn from SEED, into P's script.
inline void play_random_events(ScriptedPlatform& p, const EventMix& mix, uint32_t seed,
                               int events) {
    std::mt19937 rng(seed);
    auto within = [&](int reach) { return static_cast<int>(rng() % (2 * reach + 1)) - reach; };
    for (int i = 0; i < events; ++i) {
        const int draw = static_cast<int>(rng() % 100);
        const SoakShare* share = nullptr;
        for (const SoakShare& s : mix.shares) {
            if (draw < s.below) {
                share = &s;
                break;
            }
        }
        if (share == nullptr) continue;
        switch (share->event) {
            case SoakEvent::letter:
                p.chr(mix.letters[rng() % mix.letters.size()]);
                break;
            case SoakEvent::special:
                p.special(mix.specials[rng() % mix.specials.size()]);
                break;
            case SoakEvent::enter:
                p.enter();
                break;
            case SoakEvent::esc:
                p.esc();
                break;
            case SoakEvent::backspace:
                p.chr(8);
                break;
            case SoakEvent::move: {
                const int dx = mix.move_x == 0 ? 0 : within(mix.move_x);
                const int dy = mix.move_y == 0 ? 0 : within(mix.move_y);
                p.move(dx, dy);
                break;
            }
            case SoakEvent::wheel:
                p.wheel(within(4));
                break;
            case SoakEvent::left_click:
                p.click(0);
                break;
            case SoakEvent::right_click:
                p.click(1);
                break;
        }
    }
}

// What whole sessions on a script did.
struct SoakOutcome {
    int runs = 0;         // sessions started (one more each time the operator left)
    int returns = 0;      // passes of the main menu's loop
    int yes_answers = 0;  // exit questions answered YES
};

// Runs the program again and again until P's script is used up; at every pass of the main
// menu nothing may be left pushed on the save stacks.
inline SoakOutcome run_sessions(ScriptedPlatform& p) {
    SoakOutcome outcome;
    while (!p.script_done()) {
        System sys(p);
        ++outcome.runs;
        sys.main_menu.on_poll = [&] {
            ++outcome.returns;
            ASSERT_EQ(sys.planes.saves_pushed, 0) << "screen saves left outstanding";
            ASSERT_EQ(sys.planes.modes_pushed, 0) << "write modes left pushed";
            ASSERT_EQ(sys.pointer.stack_depth(), 1) << "pointer set-ups left pushed";
            ASSERT_EQ(sys.menus.pushed, 0) << "menu tables left pushed";
        };
        try {
            EXPECT_EQ(run_program(sys), 0);
        } catch (const ScriptExhausted&) {
        }
        outcome.yes_answers += sys.main_menu.yes_answers;
        if (::testing::Test::HasFatalFailure()) break;
    }
    return outcome;
}

}  // namespace korv::test
