// A data set with no unit: APPEND and INSERT find the picker empty; the picker stays as it
// always was (ESC gives up the new entry), and a notice says how to make a unit first.
#include <gtest/gtest.h>

#include "libedit/library_screen.h"
#include "support/test_support.h"

namespace korv {
namespace {

TEST(NoUnit, AppendAndInsertWithAnEmptyPickerSayHowToMakeAUnit) {
    struct Case {
        const char* what;
        int units;
        char command;
        bool told;
    };
    const Case cases[] = {
        {"APPEND, no unit", 0, 'a', true},
        {"INSERT, no unit", 0, 'i', true},
        {"APPEND with units: no notice", 2, 'a', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        test::write_data_set(dir, 2, c.units);
        const std::string lib = dir.read("tezo.lib");
        ScriptedPlatform p;
        System sys(p);
        p.set_idle_limit(20);
        std::string notice_at_picker;
        p.enter().chr(c.command).text("NEWPART").enter();
        p.call([&] { notice_at_picker = p.last_notice(); });
        p.esc().esc().esc();  // the picker given up, the editor and the menu left
        EXPECT_EQ(run_program(sys), 0);
        EXPECT_TRUE(p.script_done());
        EXPECT_EQ(notice_at_picker == kNoUnitNotice, c.told) << notice_at_picker;
        EXPECT_EQ(dir.read("tezo.lib"), lib) << "nothing added";
    }
}

}  // namespace
}  // namespace korv
