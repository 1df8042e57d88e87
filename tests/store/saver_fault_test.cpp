// Saving never harms the old file: a read-only folder and file, a full disk and a rename
// that fails each leave the old file byte for byte and make the saver return false.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <functional>

#include "store/disk_copy.h"
#include "store/folder.h"
#include "store/library.h"
#include "store/unit_store.h"
#include "store_fixture.h"

namespace korv::test {
namespace {

// A small tmpfs of its own, as the current directory while it lives.
class ScopedTmpfs {
  public:
    // The folder is created whether or not the mount works, so without root a plain folder remains
    // and mounted() is false. The current directory is not changed here; the tests do that
    // themselves.
    ScopedTmpfs(const std::filesystem::path& where, const char* size) : m_where(where) {
        std::filesystem::create_directory(where);
        if (::geteuid() != 0) return;
        const std::string opts = std::string("size=") + size;
        m_mounted = ::mount("tmpfs", where.c_str(), "tmpfs", 0, opts.c_str()) == 0;
    }
    ~ScopedTmpfs() {
        // MNT_DETACH lets the unmount go through even while something still uses the mount, so the
        // fixture can remove its folder afterwards.
        if (m_mounted) ::umount2(m_where.c_str(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    bool make_read_only() {
        // A remount changes the flags and keeps the files, so the old file has to be written
        // before this call.
        return ::mount("tmpfs", m_where.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

  private:
    std::filesystem::path m_where;
    bool m_mounted = false;
};

struct Saver {
    const char* file;
    std::function<bool(DataSet&)> save;
};

const Saver kSavers[] = {
    {"tezo.lib", [](DataSet& data) { return data.save_library(); }},
    {"tezo.nam", [](DataSet& data) { return data.save_name_file(); }},
    {"tezo.unt", [](DataSet& data) { return data.save_unit_file(); }},
};

const std::string kOld = "    1\r\nthe old file, which must survive\r\n";

class SaverFaults : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Stores large enough that none of the files fits into a few kilobytes.
        std::string lib = "1998\r\n";
        // n % 90 + 10 stays between 10 and 99, so each line is 23 bytes: 1997 lines and the 6-byte
        // header make 45937 bytes.
        for (int n = 1; n < 1998; ++n)
            lib += "      28      " + std::to_string(n % 90 + 10) + " NAME\r\n";
        write_file("tezo.lib", lib);
        // The library goes in through a file, which is then removed because the rename test needs
        // a folder of that name.
        ASSERT_TRUE(data.load_library());
        ::unlink("tezo.lib");
        UnitStore& u = units;
        u.clear_units();
        for (int16_t s = 0; s < 60; ++s) {
            UNITREC r{};
            r.NUM = 255;
            ASSERT_TRUE(u.put_unit(s, unitrec_to_bytes(r)));
            u.set_name_entry(s, {"UNIT" + std::to_string(s), 0});
        }
        for (int s = 60; s < 1000; ++s) u.set_name_entry(s, {"N" + std::to_string(s), 0});
        u.set_unit_count(u.units_in_use());
    }
    void expect_untouched(const std::string& folder, const char* file) {
        EXPECT_EQ(read_file(folder + "/" + file), kOld) << file;
        EXPECT_EQ(dir_names(folder), std::vector<std::string>{file}) << "no temporary file left";
    }
};

// The control for the fault tests: the same savers succeed here, so a false there comes from the
// fault. More than 10000 bytes each also shows that no file fits into the 8192 bytes of the full
// disk test.
TEST_F(SaverFaults, TheStoresAreWrittenWholeWhenNothingFails) {
    for (const Saver& s : kSavers) {
        write_file(s.file, kOld);
        ASSERT_TRUE(s.save(data)) << s.file;
        EXPECT_GT(read_file(s.file).size(), 10000u) << s.file;
    }
    EXPECT_EQ(dir_names(), (std::vector<std::string>{"tezo.lib", "tezo.nam", "tezo.unt"}));
}

TEST_F(SaverFaults, AFolderThatCannotBeWritten) {
    for (const Saver& s : kSavers) {
        const std::filesystem::path folder = dir() / (std::string("ro_") + s.file);
        ScopedTmpfs fs(folder, "1m");
        write_file((folder / s.file).string(), kOld);
        if (fs.mounted()) {
            ASSERT_TRUE(fs.make_read_only());
        } else if (::geteuid() == 0) {
            // Root passes permission checks, so the chmod way below would not stop a save; without
            // a mount the test can only be skipped.
            GTEST_SKIP() << "cannot mount a tmpfs to make a read-only folder";
        } else {
            // A folder of its own that takes no new file, holding a file that may not be
            // written either (a writable file would be written in place).
            ::chmod((folder / s.file).c_str(), 0444);
            ::chmod(folder.c_str(), 0555);
        }
        std::filesystem::current_path(folder);
        // EXPECT, not ASSERT: a failure must not return before the current directory is set back
        // below.
        EXPECT_FALSE(s.save(data)) << s.file;
        std::filesystem::current_path(dir());
        expect_untouched(folder.string(), s.file);
    }
}

TEST_F(SaverFaults, AFullDisk) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    for (const Saver& s : kSavers) {
        const std::filesystem::path folder = dir() / (std::string("full_") + s.file);
        // Declared inside the loop, so each saver gets a fresh disk. With pages of 4096 bytes, 8k
        // is two pages, and the short old file takes one of them.
        ScopedTmpfs fs(folder, "8k");
        if (!fs.mounted()) GTEST_SKIP() << "cannot mount a tmpfs";
        write_file((folder / s.file).string(), kOld);
        std::filesystem::current_path(folder);
        EXPECT_FALSE(s.save(data)) << s.file;
        std::filesystem::current_path(dir());
        expect_untouched(folder.string(), s.file);
    }
}

TEST_F(SaverFaults, ARenameThatFailsBecauseTheTargetIsAFolder) {
    for (const Saver& s : kSavers) {
        ::mkdir(s.file, 0755);
        // A rename cannot put a file over a folder, whoever runs the test, so no root and no skip
        // are needed. The file inside shows that the folder was neither emptied nor replaced.
        write_file(std::string(s.file) + "/inside", kOld);
        EXPECT_FALSE(s.save(data)) << s.file;
        EXPECT_EQ(read_file(std::string(s.file) + "/inside"), kOld);
        EXPECT_EQ(dir_names(s.file), std::vector<std::string>{"inside"});
    }
    EXPECT_EQ(dir_names(), (std::vector<std::string>{"tezo.lib", "tezo.nam", "tezo.unt"}))
        << "no temporary file left";
}

}  // namespace
}  // namespace korv::test
