// The window's settings, kept between runs in a small text file of the desktop's config
// folder ($XDG_CONFIG_HOME/korvlib/korvlib.conf, ~/.config/korvlib/korvlib.conf when that
// is unset), never in the data folder; and the folder that screenshots go to. A missing,
// unreadable or broken file gives the defaults: each line that cannot be read is left out,
// and the setting keeps its default. No window system in here.
//
// The file has one "key = value" line per setting; lines starting with # are comments, and
// so is what follows a blank and a # after a value:
//
//   scale = sharp          sharp or integer
//   aspect = square        square or 4:3
//   capture = key          key, click or focus
//   window = 1280x800      the window's last size in pixels
//   screenshots =          a folder (absolute, or starting with ~/); empty: the pictures folder
//   folder = /home/me/lib  the data folder whose data set loaded last (absolute)
//   recent = /home/me/lib  one line for each of the last data folders, the newest first
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/capture_rule.h"
#include "platform/window_fit.h"

namespace korv {

struct Settings {
    ScaleMode scale = ScaleMode::sharp;
    Aspect aspect = Aspect::square;
    CaptureMode capture = CaptureMode::key;
    PixelSize window;               // 0 x 0: none kept
    std::string screenshot_folder;  // as written in the file; empty: the pictures folder
    // The data folder whose data set loaded last, absolute; "" when none. A start from the
    // desktop menu (no folder, no terminal) opens it again.
    std::string last_folder;
    // The last data folders opened, the newest first, at most kRecentFolders, absolute.
    std::vector<std::string> recent_folders;
    bool operator==(const Settings&) const = default;
};

constexpr std::size_t kRecentFolders = 5;

// The data folder FOLDER (absolute) was opened: it is the last folder, and the first of
// the recent ones (once), the oldest dropping off.
void note_opened_folder(Settings& s, const std::string& folder);

// An environment lookup: the value of a variable, or nullptr when it is unset. The program
// passes process_env(); tests pass their own.
using EnvLookup = std::function<const char*(const char*)>;
EnvLookup process_env();

// The settings file's path, or "" when there is neither an absolute XDG_CONFIG_HOME nor a
// HOME (the settings are then not kept).
std::string settings_path(const EnvLookup& env);

Settings parse_settings(std::string_view text);
std::string format_settings(const Settings& s);

// The settings in the file at path; the defaults when it is missing, unreadable or broken.
// It is read carefully (base/careful_read.h): a FIFO, a device or a file past 64 KiB gives
// the defaults at once, and *why, when given, says so; a missing file says nothing.
Settings load_settings(const std::string& path, std::string* why = nullptr);
// Writes the file (its folder made when missing) through a temporary file renamed over
// the old one. False when it could not be written; the old file is then unchanged.
bool save_settings(const std::string& path, const Settings& s);

// The pictures folder of the desktop: XDG_PICTURES_DIR from the environment, else from
// user-dirs.dirs in the config folder (what xdg-user-dir reads), else ~/Pictures; "" when
// none can be named.
std::string pictures_folder(const EnvLookup& env);

// The documents folder of the desktop, found the same way: XDG_DOCUMENTS_DIR, else from
// user-dirs.dirs, else ~/Documents; "" when none can be named.
std::string documents_folder(const EnvLookup& env);

// Where screenshots go: the settings' folder when it names one (~/ is the home folder),
// else the pictures folder. The folder is made when it is missing. It is refused when it is
// the data folder (data_folder, absolute) or cannot be made:
// the result is then "" and *why says why in a few words.
std::string screenshot_folder(const Settings& s, const EnvLookup& env,
                              const std::string& data_folder, std::string* why);

}  // namespace korv
