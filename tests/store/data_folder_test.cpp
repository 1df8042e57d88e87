// The data folder is held open: a data set loads, saves and keeps its recovery files in the
// folder it was opened on, whatever the current directory is and wherever the folder's path
// leads meanwhile.
#include "store/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "store/dataset.h"
#include "support/data_set_writer.h"
#include "support/temp_folder.h"

namespace korv {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

TEST(DataFolder, TheSetIsReadAndWrittenInTheFolderOpenedWhereverItsPathLeads) {
    TempFolder root;
    TempFolder elsewhere;
    const TempFolder& set = root;
    test::write_data_set_files(set, "TITLE", {{CAMPAT, 0, "74LS00"}}, {{0, "DIP14", {{0, 0}}}});
    fs::rename(set.where() / "tezo.lib", set.where() / "TEZO.LIB");  // found in any case
    const fs::path home = fs::current_path();

    std::string error;
    std::optional<DataFolder> folder = DataFolder::open(set.path(), error);
    ASSERT_TRUE(folder.has_value()) << error;
    EXPECT_EQ(folder->path(), set.path());
    auto data = std::make_unique<DataSet>(std::move(*folder));
    ASSERT_FALSE(data->load().has_value());
    EXPECT_EQ(data->file_name(DataFile::library), "TEZO.LIB");
    EXPECT_EQ(fs::current_path(), home) << "the current directory never changes";

    // The folder moves; its old path now names another folder without a data set.
    const fs::path moved = elsewhere.where() / "moved";
    fs::rename(set.where(), moved);
    fs::create_directory(set.where());
    data->library.add_entry({CAMPAT, 0, "74LS04"});
    ASSERT_TRUE(data->save_library());
    EXPECT_FALSE(data->library_changed_on_disk());
    std::vector<std::string> names;
    ASSERT_TRUE(data->save_library_recovery(data->recovery_suffix(true, false), names));
    EXPECT_EQ(names, std::vector<std::string>{"TEZO.LIB.rec"});
    EXPECT_EQ(data->recovery_files(), std::vector<std::string>{"TEZO.LIB.rec"});

    EXPECT_TRUE(fs::exists(moved / "TEZO.LIB.rec"));
    EXPECT_TRUE(fs::is_empty(set.where())) << "nothing written where the path leads now";
    auto again = std::make_unique<DataSet>(*DataFolder::open(moved.string(), error));
    ASSERT_FALSE(again->load().has_value());
    EXPECT_EQ(again->library.lib_file_bytes(), data->library.lib_file_bytes());
    EXPECT_EQ(fs::current_path(), home);
}

TEST(DataFolder, WhatCannotBeOpenedIsRefusedWithTheReason) {
    TempFolder root;
    root.write("file", "x");
    std::string error;
    EXPECT_FALSE(DataFolder::open(root / "missing", error).has_value());
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_FALSE(DataFolder::open(root / "file", error).has_value());
    EXPECT_EQ(error, "Not a directory");
    // No folder named: the current directory, as it is when a file is used.
    const DataFolder here;
    EXPECT_EQ(here.path(), ".");
    EXPECT_EQ(here.absolute(), fs::current_path().string());
}

}  // namespace
}  // namespace korv
