// korvlib init: a new data set from the shipped template, which the editor loads with the
// reserved words and nothing else; an existing data file is never overwritten.
#include "cli/init.h"

#include <gtest/gtest.h>

#include "cli/dataset.h"
#include "cli/paths.h"
#include "cli_fixture.h"

namespace korv {
namespace {

using test::Folder;
using test::run_korvlib;

const char* const kNames[] = {"tezo.sys", "tezo.lib", "tezo.unt", "tezo.nam"};

// ASSERT_TRUE cannot stand here, because it returns from its function without a value and this one
// returns a string. A failed read is therefore reported and the caller goes on with what bytes
// holds.
std::string template_file(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(read_regular_file(std::string(KORV_SOURCE_DIR) + "/examples/template/" + name,
                                  DATA_FILE_MAX, bytes));
    return bytes;
}

TEST(Init, WritesTheTemplateThatTheEditorLoadsWithTheReservedWordsAlone) {
    Folder top;
    const std::string dir = top / "lib/new";  // made, with the folder above it
    const auto r = run_korvlib({"init", dir});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "korvlib init: new data set in " + dir +
                         ": tezo.sys, tezo.lib (the reserved words, no parts), tezo.unt and "
                         "tezo.nam (no units)\n"
                         "korvlib init: error lists (*.err) go in " +
                         dir +
                         "/err/\n"
                         "Start the editor with: korvlib " +
                         dir + "\n");
    EXPECT_EQ(r.err, "");
    for (const char* name : kNames)
        EXPECT_EQ(top.read(std::string("lib/new/") + name), template_file(name)) << name;
    EXPECT_TRUE(is_folder(dir + "/err"));

    // The demo's system file, and its first 49 entries as the library.
    std::string demo_sys;
    std::string demo_lib;
    ASSERT_TRUE(read_regular_file(test::demo_folder() + "/tezo.sys", DATA_FILE_MAX, demo_sys));
    ASSERT_TRUE(read_regular_file(test::demo_folder() + "/tezo.lib", DATA_FILE_MAX, demo_lib));
    EXPECT_EQ(template_file("tezo.sys"), demo_sys);
    std::size_t end = 0;
    // Each pass steps over one CR LF, so after 50 passes end stands just behind the 50th line: the
    // count line and the first 49 entries.
    for (int line = 0; line < 50; ++line) end = demo_lib.find("\r\n", end) + 2;
    // The count is the first 8 characters of the library. The demo's own count is replaced by 50,
    // one more than the 49 entries, and the text from character 8 up to end has to be the same.
    EXPECT_EQ(template_file("tezo.lib"), "      50" + demo_lib.substr(8, end - 8));
    EXPECT_EQ(template_file("tezo.unt"), "    0\r\n");
    EXPECT_EQ(template_file("tezo.nam"), "    0\r\n");

    // Loaded as the editor loads it: 49 reserved words, no part, no unit; nothing to find.
    {
        std::string error;
        std::optional<DataFolder> folder = DataFolder::open(dir, error);
        ASSERT_TRUE(folder.has_value()) << error;
        auto data = std::make_unique<DataSet>(folder ? std::move(*folder) : DataFolder());
        EXPECT_EQ(data->load(), std::nullopt);
        // With 49 reserved words loaded the next free entry is number 50, the same number that
        // stands on the library's count line.
        EXPECT_EQ(data->library.next_entry(), 50);
        EXPECT_EQ(data->units.unit_count(), 0);
        EXPECT_EQ(data->units.units_in_use(), 0);
        // WORKPATH keeps the backslash of the template, while init itself makes the folder as
        // dir/err.
        EXPECT_EQ(data->system.WORKPATH, "err\\");
    }
    const auto check = run_korvlib({"check", dir});
    EXPECT_EQ(check.out, "checked " + dir + ": no findings\n");
    EXPECT_EQ(check.status, 0);
}

TEST(Init, RefusesAFolderThatHoldsAnyDataFileAndWritesNothing) {
    struct Case {
        const char* present;
    };
    // One file is enough for a refusal, whichever of the four it is. The last two cases are
    // spelled in other letter cases: names are matched without regard to case, and the message
    // gives the name as it is on disk.
    const Case cases[] = {{"tezo.sys"}, {"tezo.lib"}, {"tezo.unt"},
                          {"tezo.nam"}, {"TEZO.LIB"}, {"Tezo.Nam"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.present);
        Folder dir;
        dir.write(c.present, "keep me\r\n");
        const auto before = dir.files();
        const auto r = run_korvlib({"init", dir.path()});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "korvlib init: " + dir.path() + " already holds " + c.present +
                             "; nothing written (a data set is never overwritten)\n");
        EXPECT_EQ(dir.files(), before);
    }
    Folder demo_copy;
    // With a whole data set present, one message names all four files instead of stopping at the
    // first.
    test::write_data_set(demo_copy, {{"NE555", 0}}, {{0, "DIP8", {{0, 0}}}});
    const auto before = demo_copy.files();
    const auto r = run_korvlib({"init", demo_copy.path()});
    EXPECT_EQ(r.err, "korvlib init: " + demo_copy.path() +
                         " already holds tezo.sys, tezo.lib, "
                         "tezo.unt, tezo.nam; nothing written (a data set is never overwritten)\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(demo_copy.files(), before);
}

TEST(Init, KeepsAWorkFolderThatIsThereAndFailsWhereItCannotWrite) {
    Folder dir;
    // Writing this file makes the folder err too. It is no data file, so init goes ahead, and it
    // leaves the old list alone.
    dir.write("err/old.err", "ERROR PARTS : R1\r\n");
    const auto r = run_korvlib({"init", dir.path()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.read("err/old.err"), "ERROR PARTS : R1\r\n");
    EXPECT_EQ(r.out.find("error lists"), std::string::npos) << "the folder was there already";

    if (geteuid() != 0) {  // the superuser writes into a read-only folder all the same
        Folder locked;
        // Read and search permission without write: the folder can be opened and listed, but no
        // file can be made in it.
        std::filesystem::permissions(
            locked.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        const auto denied = run_korvlib({"init", locked.path()});
        EXPECT_EQ(denied.status, 1);
        EXPECT_EQ(locked.files().size(), 0u);
    }
    Folder file_there;
    file_there.write("plain", "x");
    const auto not_folder = run_korvlib({"init", file_there / "plain"});
    EXPECT_EQ(not_folder.status, 1);
    EXPECT_EQ(not_folder.err, "korvlib init: cannot make the folder " + (file_there / "plain") +
                                  ": not a folder\n");
}

TEST(Init, TheTemplateIsTakenFromBesideTheInstalledProgramFirst) {
    Folder prefix;
    const std::string exe = prefix / "bin/korvlib";
    // Nothing exists at exe. The first candidate is worked out from the path alone: the folder
    // above bin, then share/korvlib/template.
    const std::vector<std::string> candidates = template_candidates(exe);
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0], prefix / "share/korvlib/template");
    EXPECT_EQ(candidates[1], std::string(KORV_SOURCE_DIR) + "/examples/template");
    EXPECT_EQ(find_template(candidates), candidates[1]) << "not installed: the source tree";

    // With tezo.sys alone, three of the four files are missing, so the installed folder does not
    // count yet; the loop below completes it.
    prefix.write("share/korvlib/template/tezo.sys", "INSTALLED\r\n");
    EXPECT_EQ(find_template(candidates), candidates[1]) << "an incomplete template is passed over";
    for (const char* name : {"tezo.lib", "tezo.unt", "tezo.nam"}) {
        prefix.write(std::string("share/korvlib/template/") + name, template_file(name));
    }
    EXPECT_EQ(find_template(candidates), candidates[0]);
    Folder dir;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(init_data_set(dir.path(), candidates[0], out, err), 0);
    // This text differs from the shipped tezo.sys, so reading it back proves that the bytes came
    // from candidates[0].
    EXPECT_EQ(dir.read("tezo.sys"), "INSTALLED\r\n");
}

}  // namespace
}  // namespace korv
