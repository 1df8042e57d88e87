// Only regular files are read, and only up to a size that suits the formats: a FIFO, a
// device, a folder or a runaway file under a data file's name is refused at once, and so is
// an error list of that kind; a shortage of memory is a failed load, not the end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <new>

#include "store/disk_copy.h"
#include "store/folder.h"
#include "store_fixture.h"

// Allocations of at least g_refuse_from bytes fail while it is set, after g_big_served of
// them have been served, as they would on a machine short of memory; every other
// allocation is served as usual.
namespace {
std::atomic<std::size_t> g_refuse_from{SIZE_MAX};
std::atomic<int> g_big_served{0};

void* allocate(std::size_t size) {
    if (size >= g_refuse_from.load() && g_big_served.fetch_sub(1) <= 0) throw std::bad_alloc();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace korv::test {
namespace {

namespace fs = std::filesystem;

struct Loader {
    const char* file;
    std::function<bool(DataSet&)> load;
};

const Loader kLoaders[] = {
    {"tezo.sys", [](DataSet& data) { return data.load_system(); }},
    {"tezo.lib", [](DataSet& data) { return data.load_library(); }},
    {"tezo.unt", [](DataSet& data) { return data.load_units(); }},
    {"tezo.nam", [](DataSet& data) { return data.load_names(); }},
};

// What stands under the data file's name.
struct Odd {
    const char* what;
    std::function<bool(const std::string& name)> make;  // false: cannot be made here
};

const Odd kOdd[] = {
    {"a FIFO", [](const std::string& n) { return ::mkfifo(n.c_str(), 0644) == 0; }},
    {"a link to /dev/zero",
     [](const std::string& n) { return ::symlink("/dev/zero", n.c_str()) == 0; }},
    {"a link to /dev/urandom",
     [](const std::string& n) { return ::symlink("/dev/urandom", n.c_str()) == 0; }},
    {"a folder", [](const std::string& n) { return ::mkdir(n.c_str(), 0755) == 0; }},
    {"a sparse file of 40 GiB",
     [](const std::string& n) {
         const int fd = ::open(n.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
         const bool ok = fd >= 0 && ::ftruncate(fd, off_t{40} << 30) == 0;
         if (fd >= 0) ::close(fd);
         return ok;
     }},
    {"a file one byte past the bound",
     [](const std::string& n) {
         write_file(n, "    0\r\n" + std::string(DATA_FILE_MAX - 7 + 1, ' '));
         return true;
     }},
};

class OddFiles : public StoreTest {};

TEST_F(OddFiles, AreRefusedAtOnceByEveryLoader) {
    for (const Loader& l : kLoaders) {
        for (const Odd& o : kOdd) {
            SCOPED_TRACE(std::string(l.file) + " as " + o.what);
            fs::remove_all(l.file);
            if (!o.make(l.file)) {
                ADD_FAILURE() << "could not make it";
                continue;
            }
            // A load that waits on the file would never end: it runs aside, and a FIFO that
            // held it up gets a writer so that the test ends.
            auto result = std::async(std::launch::async, [&] { return l.load(data); });
            const bool ended =
                result.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
            if (!ended) {
                const int fd = ::open(l.file, O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
            }
            EXPECT_TRUE(ended) << "the load waited";
            EXPECT_FALSE(result.get());
        }
    }
}

TEST_F(OddFiles, AFileAtTheBoundStillLoads) {
    // Padded to the bound by hand: one unit, then blanks to the last byte allowed.
    const std::string unit = "    1\r\n  1  0  7  0  0  0  0  0  2  3\r\n";
    write_file("tezo.unt", unit + std::string(DATA_FILE_MAX - unit.size(), ' '));
    ASSERT_TRUE(data.load_units());
    EXPECT_NE(units.record_of_slot(7), nullptr);
}

TEST_F(OddFiles, AShortageOfMemoryIsAFailedLoadAndTheNextLoadWorks) {
    // A name field of 3 MiB: the file is read into memory, then the line is taken out.
    write_file("tezo.lib", "       3\r\n" + lib_line(28, 1, "ONLY") + "      28      -1 " +
                               std::string(3 << 20, 'N') + "\r\n");
    for (const int served : {0, 1}) {
        SCOPED_TRACE(served == 0 ? "reading the file" : "taking the line out");
        g_big_served = served;
        g_refuse_from = std::size_t{1} << 20;
        const bool loaded = data.load_library();
        g_refuse_from = SIZE_MAX;
        EXPECT_FALSE(loaded);
    }
    ASSERT_TRUE(data.load_library());
    EXPECT_EQ(library.next_entry(), 3);
    SYMREC r;
    library.get_entry(2, r);
    EXPECT_EQ(r.WOD, std::string(15, 'N'));
}

TEST_F(OddFiles, AnErrorListIsReadOnlyWhenItIsARegularFileWithinItsBound) {
    for (const Odd& o : kOdd) {
        SCOPED_TRACE(o.what);
        fs::remove_all("list.err");
        ASSERT_TRUE(o.make("list.err"));
        auto result =
            std::async(std::launch::async, [&] { return tokens.open_token_file("list.err"); });
        const bool ended = result.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        if (!ended) {
            const int fd = ::open("list.err", O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
        EXPECT_TRUE(ended) << "the open waited";
        const bool opened = result.get();
        // A data file's bound is not an error list's: one byte past it is still read.
        EXPECT_EQ(opened, std::string(o.what) == "a file one byte past the bound");
        tokens.close_token_file();
    }
    fs::remove_all("list.err");
    write_file("list.err", "X ERROR PARTS : R1" + std::string(ERROR_LIST_MAX - 18 + 1, ' '));
    EXPECT_FALSE(tokens.open_token_file("list.err")) << "one byte past the error lists' bound";
    write_file("list.err", "X ERROR PARTS : R1" + std::string(ERROR_LIST_MAX - 18, ' '));
    ASSERT_TRUE(tokens.open_token_file("list.err"));
    std::string s;
    int16_t tc = 0, sw = 0;
    EXPECT_EQ(tokens.next_token(s, tc, sw), IDSYM);
    EXPECT_EQ(s, "X");
    tokens.close_token_file();
}

TEST(ReadRegularFile, ReadsFilesWhoseSizeTheSystemDoesNotTellUpToTheBound) {
    // Files of /proc say they are empty; they are read on until their end.
    std::string bytes;
    ASSERT_TRUE(read_regular_file("/proc/self/status", DATA_FILE_MAX, bytes));
    EXPECT_NE(bytes.find("Name:"), std::string::npos);
    EXPECT_FALSE(read_regular_file("/proc/self/status", 16, bytes)) << "past a small bound";
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
}  // namespace korv::test
