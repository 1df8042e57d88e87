// The settings file and user-dirs.dirs are read carefully: a FIFO, a device, a folder or a
// runaway file at their names gives the defaults at once, never a wait or a huge read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "platform/settings.h"

namespace korv {
namespace {

namespace fs = std::filesystem;

// Both tests below run through the same table. make needs a path whose parent exists and whose
// last name is still free; reason is looked for as a part of the message, and just by the settings
// test.
struct Odd {
    const char* what;
    std::function<void(const fs::path&)> make;  // puts the odd thing at the name
    const char* reason;                         // what the refusal says
};

// A plain open for reading would wait on the FIFO until a writer came, and /dev/zero never reaches
// an end, so a careless reader hangs or grows here instead of failing an expectation.
const Odd kOddFiles[] = {
    {"a FIFO without a writer", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
     "not a regular file (a FIFO)"},
    {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
     "not a regular file (a character device)"},
    {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "a folder, not a file"},
    {"a file of 1 MiB",
     [](const fs::path& p) {
         // The first line is valid and differs from the default scale, so a reader that parsed
         // just the head of the file would return integer and fail the comparison. With its 16
         // bytes the file has 1048576 + 16 = 1048592.
         std::ofstream(p) << "scale = integer\n" << std::string(1 << 20, '#');
     },
     "too large"},
};

class Home {
  public:
    Home() {
        // mkdtemp writes the final name over the X's in place, so it needs this writable string
        // and not a temporary's c_str().
        std::string name = (fs::temp_directory_path() / "korv-careful-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        m_path = name;
        // The makers in the table and the link test create one name and no parents, so the folder
        // for korvlib.conf must stand beforehand.
        fs::create_directories(m_path / "config" / "korvlib");
    }
    ~Home() {
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing out of the destructor.
        // remove_all deletes a symbolic link itself and does not follow it, so the link to
        // /dev/zero is harmless here.
        fs::remove_all(m_path, ec);
    }
    // A copy would remove the same tree a second time, possibly while the other object still uses
    // it.
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;
    fs::path config() const { return m_path / "config"; }
    std::string home() const { return m_path.string(); }

  private:
    fs::path m_path;
};

TEST(CarefulSettings, AnOddSettingsFileGivesTheDefaultsAndSaysWhy) {
    for (const Odd& odd : kOddFiles) {
        SCOPED_TRACE(odd.what);
        // A new home for each entry: mkfifo and create_symlink fail when the name is already
        // taken.
        Home h;
        const fs::path file = h.config() / "korvlib" / "korvlib.conf";
        odd.make(file);
        std::string why;
        EXPECT_EQ(load_settings(file.string(), &why), Settings{});
        EXPECT_NE(why.find(odd.reason), std::string::npos) << why;
        EXPECT_NE(why.find("the default settings are used"), std::string::npos) << why;
    }
    // With no file made in this home, the defaults must come back without a message, unlike the
    // refusals above.
    Home h;
    std::string why;
    EXPECT_EQ(load_settings((h.config() / "korvlib" / "korvlib.conf").string(), &why), Settings{});
    EXPECT_EQ(why, "") << "a missing file is the first start, not a fault";
}

TEST(CarefulSettings, AnOddUserDirsFileGivesTheFoldersUnderHome) {
    for (const Odd& odd : kOddFiles) {
        SCOPED_TRACE(odd.what);
        Home h;
        odd.make(h.config() / "user-dirs.dirs");
        const std::map<std::string, std::string> env = {{"HOME", h.home()},
                                                        {"XDG_CONFIG_HOME", h.config().string()}};
        const EnvLookup lookup = [&](const char* name) -> const char* {
            const auto it = env.find(name);
            // The pointer leads into env, which outlives the lookup; the lambda holds env by
            // reference.
            return it == env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(pictures_folder(lookup), h.home() + "/Pictures");
        EXPECT_EQ(documents_folder(lookup), h.home() + "/Documents");
    }
}

// Settings kept elsewhere (a dotfiles folder) through a link at korvlib.conf: writing the
// settings writes the file the link names, and the link stays.
TEST(CarefulSettings, ASymbolicLinkAsTheSettingsFileStaysALink) {
    Home h;
    const fs::path file = h.config() / "korvlib" / "korvlib.conf";
    fs::create_directories(h.config() / "dotfiles");
    std::ofstream(h.config() / "dotfiles" / "korvlib.conf") << "scale = sharp\n";
    // A relative link target is resolved from the folder holding the link, so
    // config/korvlib/../dotfiles is config/dotfiles.
    fs::create_symlink("../dotfiles/korvlib.conf", file);
    Settings wanted;
    wanted.scale = ScaleMode::integer;
    wanted.window = {1920, 1200};
    ASSERT_TRUE(save_settings(file.string(), wanted));
    // Renaming a new file onto the link's name would replace the link itself. These two checks
    // catch that, and the load below goes by the real path to show that the new values arrived
    // there.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(fs::read_symlink(file), "../dotfiles/korvlib.conf");
    EXPECT_EQ(load_settings((h.config() / "dotfiles" / "korvlib.conf").string()), wanted);
}

}  // namespace
}  // namespace korv
