// The careful reader relative to an open folder: what stands under a name is refused with
// the same words whichever way it is named, and what is read is the file's bytes whatever
// the string held before and whatever size the system tells.
#include "base/careful_read.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "support/temp_folder.h"

namespace korv {
namespace {

using test::TempFolder;

std::string bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(CarefulRead, EachOddNameIsRefusedWithItsReasonRelativeToAFolderAndByItsPath) {
    TempFolder tmp;
    const int bound = 64;
    struct Case {
        const char* name;
        std::function<bool(const std::string& path)> make;
        FileRefusal::Kind kind;
        std::string reason;
    };
    const Case cases[] = {
        {"missing", [](const std::string&) { return true; }, FileRefusal::Kind::missing,
         "not found"},
        {"folder", [](const std::string& p) { return ::mkdir(p.c_str(), 0755) == 0; },
         FileRefusal::Kind::folder, "a folder, not a file"},
        {"fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; },
         FileRefusal::Kind::not_regular, "not a regular file (a FIFO)"},
        {"zero", [](const std::string& p) { return ::symlink("/dev/zero", p.c_str()) == 0; },
         FileRefusal::Kind::not_regular, "not a regular file (a character device)"},
        // A socket cannot be opened at all: what it is is still said.
        {"socket",
         [](const std::string& p) {
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             if (s < 0 || p.size() >= sizeof addr.sun_path) return false;
             std::memcpy(addr.sun_path, p.c_str(), p.size() + 1);
             const bool made = ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
             ::close(s);
             return made;
         },
         FileRefusal::Kind::not_regular, "not a regular file (a socket)"},
        {"big",
         [&](const std::string& p) {
             std::ofstream(p, std::ios::binary) << std::string(bound + 1, 'x');
             return true;
         },
         FileRefusal::Kind::too_large, "too large: 65 bytes, more than the 64 that are read"},
        {"inside/missing", [](const std::string&) { return true; }, FileRefusal::Kind::missing,
         "not found"},
    };
    const int folder = ::open(tmp.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.make(tmp / c.name)) {
            ADD_FAILURE() << "could not make it";
            continue;
        }
        for (const bool relative : {true, false}) {
            std::string bytes = "left from before";
            FileRefusal refusal;
            const bool read = relative
                                  ? read_regular_file_at(folder, c.name, bound, bytes, &refusal)
                                  : read_regular_file(tmp / c.name, bound, bytes, &refusal);
            EXPECT_FALSE(read);
            EXPECT_EQ(refusal.kind, c.kind);
            EXPECT_EQ(refusal.reason, c.reason);
            EXPECT_TRUE(bytes.empty());
        }
    }
    ::close(folder);
}

TEST(CarefulRead, TheBytesReadAreTheFileWhateverTheStringHeldAndTheSizeTheSystemTells) {
    TempFolder tmp;
    tmp.write("short", "abc");
    tmp.write("empty", "");
    tmp.write("long", std::string(100000, 'L') + "end");
    const std::string at_bound(4096, 'B');
    tmp.write("at_bound", at_bound);
    // Files of /sys say they hold a page and hold a few bytes; those of /proc say they hold
    // none and hold more: both are read to their end.
    std::vector<std::string> paths = {tmp / "short", tmp / "empty", tmp / "long", tmp / "at_bound",
                                      "/proc/self/cmdline"};
    if (::access("/sys/devices/system/cpu/online", R_OK) == 0) {
        paths.push_back("/sys/devices/system/cpu/online");
    }
    const std::string before[] = {"", "x", std::string(70000, '?'), std::string(300000, '#')};
    for (const std::string& path : paths) {
        const std::string expected = bytes_of(path);
        for (const std::string& held : before) {
            SCOPED_TRACE(path + " into a string of " + std::to_string(held.size()) + " bytes");
            std::string bytes = held;
            FileRefusal refusal;
            ASSERT_TRUE(read_regular_file_at(AT_FDCWD, path, 200000, bytes, &refusal))
                << refusal.reason;
            EXPECT_EQ(bytes, expected);
        }
    }
    // The bound holds however much room the string had.
    std::string bytes(300000, '#');
    EXPECT_TRUE(read_regular_file(tmp / "at_bound", 4096, bytes));
    EXPECT_EQ(bytes, at_bound);
    bytes.assign(300000, '#');
    FileRefusal refusal;
    EXPECT_FALSE(read_regular_file(tmp / "long", 4096, bytes, &refusal));
    EXPECT_EQ(refusal.kind, FileRefusal::Kind::too_large);
    EXPECT_FALSE(read_regular_file("/proc/self/status", 16, bytes, &refusal)) << "said 0 bytes";
    EXPECT_EQ(refusal.reason, "too large: more than the 16 bytes that are read");
}

}  // namespace
}  // namespace korv
