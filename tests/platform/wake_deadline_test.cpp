// The program's deadlines for a wait for input (Platform::wake_at): the earliest counts, a
// deadline that has come ends one wait at once and is then forgotten, and the program's
// title notices are kept for whoever asks.
#include <gtest/gtest.h>

#include <initializer_list>

#include "platform/scripted/scripted_platform.h"

namespace korv {
namespace {

// The scripted platform with the time left to its deadline readable.
struct DeadlinePlatform : ScriptedPlatform {
    int64_t left(uint64_t now) { return ms_to_wake(now); }
};

TEST(WakeDeadline, TheEarliestCountsAndOneThatCameIsForgotten) {
    const struct {
        std::initializer_list<uint64_t> set;
        uint64_t now;
        int64_t left;        // at now
        int64_t left_after;  // asked again at the same moment
    } cases[] = {
        {{}, 100, -1, -1},                       // none set
        {{5000}, 1000, 4000, 4000},              // one ahead
        {{5000, 3000, 9000}, 1000, 2000, 2000},  // the earliest of several
        {{3000}, 3000, 0, -1},                   // due now: ends the wait, then gone
        {{3000}, 7000, 0, -1},                   // long past: the same
    };
    for (const auto& c : cases) {
        DeadlinePlatform p;
        for (uint64_t at : c.set) p.wake_at(at);
        EXPECT_EQ(p.left(c.now), c.left) << "now " << c.now;
        EXPECT_EQ(p.left(c.now), c.left_after) << "again at " << c.now;
    }
}

TEST(WakeDeadline, ALaterDeadlineIsTakenOnceTheEarlierHasCome) {
    DeadlinePlatform p;
    p.wake_at(2000);
    EXPECT_EQ(p.left(2500), 0);
    p.wake_at(6000);
    EXPECT_EQ(p.left(2500), 3500);
}

TEST(WakeDeadline, TheLastTitleNoticeIsKept) {
    ScriptedPlatform p;
    EXPECT_EQ(p.last_notice(), "");
    p.notify("error list read: 3 names added");
    p.notify("error list read: no names added");
    EXPECT_EQ(p.last_notice(), "error list read: no names added");
}

}  // namespace
}  // namespace korv
