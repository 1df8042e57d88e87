// Where a subcommand's output cannot go: a full standard output and a file that cannot be
// written are said with the name and the system's reason, and end with 1 in every
// subcommand; the data of the data set is never touched.
#include <gtest/gtest.h>

#include <cerrno>
#include <streambuf>

#include "cli_fixture.h"

namespace korv {
namespace {

using test::Folder;

// A standard output that takes nothing, as a full disk does.
class FullBuffer : public std::streambuf {
  protected:
    // An ostream takes eof from here as a failed write and sets badbit. The class sets up no put
    // area, so every single character put ends up here. errno is set because the message the test
    // expects carries the system's text for ENOSPC.
    int_type overflow(int_type) override {
        errno = ENOSPC;
        return traits_type::eof();
    }
    // Longer writes may come this way instead of through overflow. A count of 0, less than what
    // was asked for, fails the stream just as eof does, so neither way of writing gets a byte out.
    std::streamsize xsputn(const char*, std::streamsize) override {
        errno = ENOSPC;
        return 0;
    }
};

const std::vector<std::pair<int, int>> kTo92 = {{0, 0}, {2, 0}, {4, 0}};

TEST(Output, AFullStandardOutputEndsWithOneAndSaysWhy) {
    Folder a, b;
    test::write_data_set(a, {{"2SC1815", 3}}, {{3, "TO92", kTo92}});
    test::write_data_set(b, {{"2SA1015", 3}}, {{3, "TO92", kTo92}});
    const std::vector<std::vector<std::string>> cases = {
        {"list", "library", a.path()},
        {"list", "units", a.path(), "-o", "-"},
        {"export", "csv", a.path()},
        {"check", a.path(), "--format", "json"},
        {"diff", a.path(), b.path()},
        {"show", a / "tezo.unt"},
        {"--help"},
        {"show", "--help"},
        // Every output follows the one rule: the version, a group's help, help SUBCOMMAND.
        {"--version"},
        {"export", "--help"},
        {"help", "check"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const std::string& w : args) shown += w + " ";
        SCOPED_TRACE(shown);
        FullBuffer full;
        std::ostream out(&full);
        std::ostringstream err;
        const int status = run_command(parse_command_line(args), out, err);
        EXPECT_EQ(status, 1);
        EXPECT_NE(err.str().find(": standard output: No space left on device\n"), std::string::npos)
            << err.str();
    }
}

// init whose report cannot be written: the set is there, and standard error says so.
TEST(Output, InitWhoseReportCannotBeWrittenSaysTheSetWasMade) {
    Folder dir;
    FullBuffer full;
    std::ostream out(&full);
    std::ostringstream err;
    const int status = run_command(parse_command_line({"init", dir / "new"}), out, err);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(dir.exists("new/tezo.lib"));
    EXPECT_NE(err.str().find("korvlib init: the data set was made in " + (dir / "new") +
                             "; only this report could not be written\n"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(test::run_korvlib({"check", dir / "new"}).status, 0);
}

TEST(Output, AFileThatCannotBeWrittenIsNamedWithTheReason) {
    Folder dir;
    test::write_data_set(dir, {{"2SC1815", 3}}, {{3, "TO92", kTo92}});
    dir.write("plain", "a file\n");
    const auto before = dir.files();
    struct Case {
        std::string output;
        std::string reason;
    };
    // Three ways to fail: a path that runs through the file plain as if it were a folder, a folder
    // that already exists, and a device.
    const Case cases[] = {
        {dir / "plain/x.txt", "Not a directory"},
        {dir.path(), "it is a folder"},
        {"/dev/null", "it is not a regular file"},
    };
    for (const Case& c : cases) {
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"list", "library"}, {"list", "units"}, {"export", "csv"}}) {
            SCOPED_TRACE(command[0] + " " + command[1] + " -o " + c.output);
            std::vector<std::string> args = command;
            args.insert(args.end(), {dir.path(), "-o", c.output});
            const auto r = test::run_korvlib(args);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, "korvlib " + command[0] + " " + command[1] + ": " + c.output + ": " +
                                 c.reason + "\n");
        }
    }
    // Here only the system's reason is looked for, not the whole message, while the status must
    // still be 1.
    const auto kicad = test::run_korvlib({"export", "kicad", dir.path(), "-o", dir / "plain/x"});
    EXPECT_EQ(kicad.status, 1);
    EXPECT_NE(kicad.err.find("Not a directory"), std::string::npos) << kicad.err;
    EXPECT_EQ(dir.files(), before) << "nothing written";
}

}  // namespace
}  // namespace korv
