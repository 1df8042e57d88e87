// The folder search of the error-list chooser: names matched and sorted without regard to
// case, folders found in any case, only regular files, all without a screen.
#include "store/folder.h"

#include <filesystem>

#include "store_fixture.h"

namespace korv {
namespace {

using FolderSearchTest = test::StoreTest;

TEST_F(FolderSearchTest, MatchesAndSortsWithoutRegardToCase) {
    for (const char* name : {"BOM.ERR", "b.Err", "a.err", "A.ERR", "Z.ERR", "c.txt", "noext",
                             "\xc3\xa9.err", "two.dots.err"}) {
        test::write_file(name, "x");
    }
    std::filesystem::create_directory("folder.err");  // not a regular file
    struct Case {
        const char* pattern;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"*.ERR", {"A.ERR", "a.err", "b.Err", "BOM.ERR", "two.dots.err", "Z.ERR", "\xc3\xa9.err"}},
        {"*.err", {"A.ERR", "a.err", "b.Err", "BOM.ERR", "two.dots.err", "Z.ERR", "\xc3\xa9.err"}},
        {"?.ERR", {"A.ERR", "a.err", "b.Err", "Z.ERR"}},
        {"b*.*", {"b.Err", "BOM.ERR"}},
        {"*.", {"noext"}},
        {"*.TXT", {"c.txt"}},
        {"*.PDF", {}},
    };
    for (const Case& c : cases) {
        const FolderSearch found = search_folder("", c.pattern);
        EXPECT_EQ(found.files, c.files) << c.pattern;
        EXPECT_EQ(found.folder, dir().string()) << "a relative pattern: the current folder";
    }
}

TEST_F(FolderSearchTest, AFolderIsFoundInAnyCaseAndAMissingOneGivesNothing) {
    std::filesystem::create_directories("Work/Lists");
    test::write_file("Work/Lists/x.err", "x");
    for (const char* pattern : {"WORK\\LISTS\\*.ERR", "work/lists/*.err", "Work\\Lists\\*.err"}) {
        const FolderSearch found = search_folder("", pattern);
        EXPECT_TRUE(std::filesystem::equivalent(found.folder, dir() / "Work" / "Lists"))
            << pattern << ": " << found.folder;
        EXPECT_EQ(found.files, std::vector<std::string>{"x.err"}) << pattern;
    }
    const FolderSearch nowhere = search_folder("", "NOWHERE\\*.ERR");
    EXPECT_EQ(nowhere.folder, "");
    EXPECT_TRUE(nowhere.files.empty());
    // A pattern holds 79 characters: what is past them is not part of the search.
    test::write_file(std::string(79, 'a'), "x");
    const FolderSearch cut = search_folder("", std::string(80, 'a') + "/*.ERR");
    EXPECT_EQ(cut.files, std::vector<std::string>{std::string(79, 'a')});
}

}  // namespace
}  // namespace korv
