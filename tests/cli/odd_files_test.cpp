// Every subcommand reads the data files through the careful reader: a FIFO, a device, a
// file far past the size of a data file, are refused at once with the file and the reason,
// never read on (a FIFO would wait for a writer, a device or a sparse file fill memory).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "cli_fixture.h"

namespace korv {
namespace {

using test::Folder;
using test::run_korvlib;

void grow(const std::string& path, off_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

TEST(CommandOnOddFiles, EveryCommandRefusesThemAtOnceWithTheFileAndTheReason) {
    struct Odd {
        const char* what;
        const char* file;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    const Odd odd[] = {
        {"a FIFO", "tezo.lib", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); },
         "not a regular file (a FIFO)"},
        {"a link to /dev/zero", "tezo.lib",
         [](const std::string& p) { ::symlink("/dev/zero", p.c_str()); },
         "not a regular file (a character device)"},
        {"a sparse file of 40 GB", "tezo.lib",
         [](const std::string& p) { grow(p, off_t{40} << 30); },
         "too large: 42949672960 bytes, more than the 4194304 that are read"},
        {"a link to /dev/urandom", "tezo.unt",
         [](const std::string& p) { ::symlink("/dev/urandom", p.c_str()); },
         "not a regular file (a character device)"},
        {"400 MiB past the last record", "tezo.nam",
         [](const std::string& p) { grow(p, off_t{400} << 20); },
         "too large: 419430400 bytes, more than the 4194304 that are read"},
        {"a folder", "tezo.sys", [](const std::string& p) { ::mkdir(p.c_str(), 0755); },
         "a folder, not a file"},
    };
    for (const Odd& o : odd) {
        SCOPED_TRACE(o.what);
        Folder dir;
        test::write_data_set(dir, {{"NE555", 0}}, {{0, "DIP8", {{0, 0}, {0, 2}}}});
        const std::string path = dir / o.file;
        if (std::string(o.what) != "400 MiB past the last record") ::unlink(path.c_str());
        o.make(path);
        const std::string problem = path + ": " + o.reason;

        const auto check = run_korvlib({"check", dir.path()});
        EXPECT_EQ(check.status, 2);
        EXPECT_EQ(check.out, path + ": error: not loaded: " + o.reason + "\nchecked " + dir.path() +
                                 ": the data set cannot be loaded\n");
        EXPECT_EQ(check.err, "korvlib check: " + problem + "\n");

        Folder out;
        const auto list = run_korvlib({"list", "library", dir.path(), "-o", out / "x"});
        // A data set that cannot be read ends every subcommand with 2.
        EXPECT_EQ(list.status, 2);
        EXPECT_EQ(list.err, "korvlib list library: " + problem + "\n");
        const auto csv = run_korvlib({"export", "csv", dir.path(), "-o", out / "x.csv"});
        EXPECT_EQ(csv.status, 2);
        EXPECT_EQ(csv.err, "korvlib export csv: " + problem + "\n");
        EXPECT_TRUE(out.files().empty()) << "nothing written";
    }
}

}  // namespace
}  // namespace korv
