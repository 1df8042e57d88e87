// export kicad writes through the one file writer: a footprint that is a link stays a link
// and the file it names gets the new footprint, and a link planted at the name of an
// export's temporary file is never written through.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_fixture.h"

namespace korv {
namespace {

using test::Folder;
using test::run_korvlib;
namespace fs = std::filesystem;

std::string host() {
    char buf[256] = {};
    ::gethostname(buf, sizeof buf - 1);
    return buf;
}

TEST(ExportKicadLinks, AFootprintThatIsALinkStaysALinkAndItsFileGetsTheFootprint) {
    Folder dir;
    test::write_data_set(dir, {}, {{0, "DIP8", {{0, 0}, {0, 2}}}});
    Folder out;
    out.write("mine/DIP8.kicad_mod", "old DIP8");
    fs::create_directories(out / "lib.pretty");
    fs::create_symlink("../mine/DIP8.kicad_mod", out / "lib.pretty/DIP8.kicad_mod");
    const auto r = run_korvlib({"export", "kicad", dir.path(), "-o", out / "lib.pretty"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(out / "lib.pretty/DIP8.kicad_mod"));
    EXPECT_EQ(fs::read_symlink(out / "lib.pretty/DIP8.kicad_mod"), "../mine/DIP8.kicad_mod");
    EXPECT_NE(out.read("mine/DIP8.kicad_mod").find("(footprint \"DIP8\""), std::string::npos);
    for (const char* folder : {"mine", "lib.pretty"}) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(out / folder)) {
            names.push_back(e.path().filename().string());
        }
        EXPECT_EQ(names, std::vector<std::string>{"DIP8.kicad_mod"}) << "nothing left over";
    }
}

TEST(ExportKicadLinks, ALinkPlantedAtATemporaryNameIsLeftAloneWithItsFileUnchanged) {
    Folder dir;
    test::write_data_set(dir, {}, {{0, "DIP8", {{0, 0}, {0, 2}}}, {1, "TO92", {{0, 0}, {2, 0}}}});
    Folder out;
    out.write("outside/victim", "not the export's");
    out.write("x.pretty/TO92.kicad_mod", "old TO92");
    // The export runs in this process, so its temporary names carry this process's number.
    const std::string planted =
        out / ("x.pretty/.TO92.kicad_mod.tmp" + std::to_string(::getpid()) + "@" + host());
    fs::create_symlink(out / "outside/victim", planted);
    const auto r = run_korvlib({"export", "kicad", dir.path(), "-o", out / "x.pretty"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "korvlib export kicad: " + planted +
                         ": File exists\n"
                         "korvlib export kicad: the footprints were not written\n");
    EXPECT_EQ(out.read("outside/victim"), "not the export's");
    EXPECT_TRUE(fs::is_symlink(planted));
    EXPECT_EQ(fs::read_symlink(planted), out / "outside/victim");
    EXPECT_EQ(out.read("x.pretty/TO92.kicad_mod"), "old TO92");
    EXPECT_FALSE(out.exists("x.pretty/DIP8.kicad_mod"));
}

}  // namespace
}  // namespace korv
