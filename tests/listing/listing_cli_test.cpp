// korvlib list writes the bytes the printer gets: the same data set printed by the main
// menu's listings on the scripted platform and listed by the command line.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "support/test_support.h"

namespace korv {
namespace {

std::string printed(const std::string& folder, bool library) {
    test::TempDir here;  // the editor reads the current folder
    std::filesystem::current_path(folder);
    ScriptedPlatform p;
    System sys(p);
    EXPECT_TRUE(test::start_system(sys));
    if (library) {
        sys.listings.print_library_list();
    } else {
        sys.listings.print_unit_list();
    }
    EXPECT_EQ(p.memory_printer.jobs, 1);
    return std::string(p.memory_printer.bytes.begin(), p.memory_printer.bytes.end());
}

std::string listed(const std::string& folder, const char* what) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(run_command(parse_command_line({"list", what, folder}), out, err), 0);
    EXPECT_EQ(err.str(), "");
    return out.str();
}

TEST(ListingFromTheCommandLine, IsThePrinterStreamOfTheSameData) {
    // The demo, and a data set with what the commands never make: a unit number past the
    // slots, a named slot without a record, an old name left on an empty slot.
    test::TempDir odd;
    test::write_data_set(odd, 4, 3);
    odd.write("tezo.lib", [] {
        std::string s = "      54\r\n";
        for (int i = 1; i <= 49; ++i) s += "      27       0            RSV\r\n";
        s += "      28       2         74LS00\r\n";
        s += "      28    1500        BADUNIT\r\n";
        s += "      28      -1      TESTPOINT\r\n";
        s += "      28       9  ABCDEFGHIJKLMNO\r\n";
        return s;
    }());
    odd.write("tezo.nam", "    3\r\n    0\r\nU0\r\n    2\r\nTO92WIDENAME\r\n    9\r\nNOREC\r\n");
    const std::string folders[] = {std::string(KORV_SOURCE_DIR) + "/examples/demo",
                                   odd.path().string()};
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        const std::string lib = printed(folder, true);
        const std::string units = printed(folder, false);
        ASSERT_GT(lib.size(), 139u) << "entries were printed";
        ASSERT_GT(units.size(), 121u) << "units were printed";
        EXPECT_EQ(listed(folder, "library"), lib);
        EXPECT_EQ(listed(folder, "units"), units);
    }
}

}  // namespace
}  // namespace korv
