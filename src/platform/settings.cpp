/*
 * Turns the settings file into a Settings value and back, and works out from the environment where
 * that file and the screenshots belong. Loading reads a bounded regular file and parses it line by
 * line over the defaults, so a bad line costs only its own setting. Saving formats the whole value
 * anew and replaces the file, so the text written here must stay readable by the parser.
 * Environment variables are reached through a lookup the caller passes in, and no state is kept
 * between calls. An empty path or folder means that none could be found.
 */
#include "platform/settings.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/careful_read.h"
#include "base/file_writer.h"
#include "base/quote.h"
#include "base/text.h"

namespace korv {

namespace fs = std::filesystem;

namespace {

// A settings file is a few hundred bytes; anything past this is not one.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;
// Bounds each side separately: 32768 is accepted, 32769 makes the whole window size unreadable.
constexpr int kMaxWindowSide = 32768;

// Returns a view into the caller's text, not a copy, so that text must outlive the result. Taking
// off '\r' as well lets files with CRLF line ends parse the same.
std::string_view trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// A whole number of 1 to 5 digits, nothing else.
bool parse_side(std::string_view s, int* out) {
    // Five digits give at most 99999, so the sum below cannot overflow an int. The length is
    // checked before any digit is read.
    if (s.empty() || s.size() > 5) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < 1 || v > kMaxWindowSide) return false;
    *out = v;
    return true;
}

// For "1280 x 800" the text splits at the x, and both halves are trimmed and parsed to 1280 and
// 800. A second x lands in the height and fails as a non-digit. The output is written only when
// both sides are good, so a failure leaves the caller's size as it was.
bool parse_window(std::string_view v, PixelSize* out) {
    const std::size_t x = v.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    PixelSize s;
    if (!parse_side(trim(v.substr(0, x)), &s.w) || !parse_side(trim(v.substr(x + 1)), &s.h))
        return false;
    *out = s;
    return true;
}

// A folder as the file may name one: absolute, or under the home folder with ~/.
bool acceptable_folder(std::string_view v) {
    // Forms such as "~name/pictures" are refused, because only the home folder itself is ever put
    // in place of the tilde.
    return v == "~" || v.starts_with("~/") || v.starts_with("/");
}

// Tests a variable's value for null, empty and relative in one go; callers treat all three as if
// the variable were not set.
bool absolute(const char* p) {
    return p != nullptr && p[0] == '/';
}

// A folder of user-dirs.dirs (key XDG_PICTURES_DIR, say) from its text: "$HOME/..." or an
// absolute path, in double quotes. "" when the file does not set it in that form.
std::string folder_from_user_dirs(std::string_view text, std::string_view key,
                                  const std::string& home) {
    std::string found;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trim(text.substr(pos, end - pos));
        // A last line without a newline puts pos one past the end, which ends the loop.
        pos = end + 1;
        if (!line.starts_with(key)) continue;
        line = trim(line.substr(key.size()));
        // Requiring "=" right after the key keeps a longer name that merely begins with the key
        // from matching.
        if (!line.starts_with("=")) continue;
        line = trim(line.substr(1));
        if (line.size() < 2 || line.front() != '"' || line.back() != '"') continue;
        line = line.substr(1, line.size() - 2);
        if (line.starts_with("$HOME")) {
            std::string_view rest = line.substr(5);
            // "$HOME/Pictures" leaves "/Pictures" and passes; "$HOMEDIR/x" leaves "DIR/x", which
            // names another variable, so the line is skipped.
            if (!rest.empty() && rest.front() != '/') continue;
            if (home.empty()) continue;
            found = home + std::string(rest);
        } else if (line.starts_with("/")) {
            found = std::string(line);
        }
        // The last assignment wins, as when the shell reads the file.
    }
    while (found.size() > 1 && found.back() == '/') found.pop_back();
    return found;
}

}  // namespace

// The pointers handed out belong to the process environment, so a caller that keeps a value has to
// copy it.
EnvLookup process_env() {
    return [](const char* name) -> const char* { return std::getenv(name); };
}

// A relative XDG_CONFIG_HOME is passed over in favour of HOME, which gives
// /home/user/.config/korvlib/korvlib.conf for /home/user. With neither usable the path is empty:
// loading then gives the defaults and saving returns false.
std::string settings_path(const EnvLookup& env) {
    const char* config = env("XDG_CONFIG_HOME");
    if (absolute(config)) return (fs::path(config) / "korvlib" / "korvlib.conf").string();
    const char* home = env("HOME");
    if (absolute(home)) return (fs::path(home) / ".config" / "korvlib" / "korvlib.conf").string();
    return {};
}

// Starts from the defaults and changes a field only for a value it recognises. When a key is
// repeated, the last good value wins, except for "recent", whose lines add up.
Settings parse_settings(std::string_view text) {
    Settings s;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line.front() == '#') continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = trim(line.substr(0, eq));
        std::string_view value = line.substr(eq + 1);
        // A comment may follow a value after a blank: "scale = sharp   # or integer".
        for (std::size_t i = 1; i < value.size(); ++i) {
            // In "scale = sharp   # or integer" the cut leaves " sharp   ", trimmed below to
            // "sharp". A '#' with no blank before it stays in the value, so a folder named
            // /data/a#b can be kept.
            if (value[i] == '#' && (value[i - 1] == ' ' || value[i - 1] == '\t')) {
                value = value.substr(0, i);
                break;
            }
        }
        value = trim(value);
        if (same_ignoring_case(key, "scale")) {
            if (same_ignoring_case(value, "sharp")) s.scale = ScaleMode::sharp;
            if (same_ignoring_case(value, "integer")) s.scale = ScaleMode::integer;
        } else if (same_ignoring_case(key, "aspect")) {
            if (same_ignoring_case(value, "square")) s.aspect = Aspect::square;
            if (value == "4:3") s.aspect = Aspect::four_by_three;
        } else if (same_ignoring_case(key, "capture")) {
            if (same_ignoring_case(value, "key")) s.capture = CaptureMode::key;
            if (same_ignoring_case(value, "click")) s.capture = CaptureMode::click;
            if (same_ignoring_case(value, "focus")) s.capture = CaptureMode::focus;
        } else if (same_ignoring_case(key, "window")) {
            parse_window(value, &s.window);
        } else if (same_ignoring_case(key, "screenshots")) {
            // An empty value is taken too and brings back the pictures folder, while a relative
            // path is ignored.
            if (value.empty() || acceptable_folder(value)) s.screenshot_folder = std::string(value);
        } else if (same_ignoring_case(key, "folder")) {
            if (value.empty() || value.starts_with("/")) s.last_folder = std::string(value);
        } else if (same_ignoring_case(key, "recent")) {
            // File order is kept, so the newest folder stays first. Duplicates and lines beyond
            // the limit are dropped, which holds a hand-edited file to the same bounds as
            // note_opened_folder.
            if (value.starts_with("/") && s.recent_folders.size() < kRecentFolders &&
                std::find(s.recent_folders.begin(), s.recent_folders.end(), value) ==
                    s.recent_folders.end())
                s.recent_folders.emplace_back(value);
        }
    }
    return s;
}

// Builds the complete file from the fields alone, so comments and unknown keys that a user added
// do not survive a save.
std::string format_settings(const Settings& s) {
    std::string out;
    out += "# korvlib settings. korvlib rewrites this file when a setting changes and when it\n";
    out += "# ends; a line it cannot read keeps that setting's default.\n";
    out += "\n# sharp or integer (Ctrl+F11 switches)\n";
    out += std::string("scale = ") + (s.scale == ScaleMode::sharp ? "sharp" : "integer") + "\n";
    out += "\n# square (square pixels) or 4:3 (Ctrl+F12 switches)\n";
    out += std::string("aspect = ") + (s.aspect == Aspect::square ? "square" : "4:3") + "\n";
    out += "\n# key: the pointer is where the desktop's is, only Ctrl+F10 takes the mouse;\n";
    out += "# click: a click in the window takes the mouse; focus: the keyboard focus does too\n";
    out += std::string("capture = ") +
           (s.capture == CaptureMode::key     ? "key"
            : s.capture == CaptureMode::click ? "click"
                                              : "focus") +
           "\n";
    out += "\n# the window's last size in pixels\n";
    // An unset size is written as an empty value, which parse_window refuses, so the next load
    // keeps the default size.
    if (s.window.w > 0 && s.window.h > 0) {
        out += "window = " + std::to_string(s.window.w) + "x" + std::to_string(s.window.h) + "\n";
    } else {
        out += "window =\n";
    }
    out +=
        "\n# the folder for screenshots (Ctrl+F5), absolute or ~/...; empty: the pictures folder\n";
    out += s.screenshot_folder.empty() ? std::string("screenshots =\n")
                                       : "screenshots = " + s.screenshot_folder + "\n";
    out += "\n# the data folder opened last; a start from the desktop menu opens it again\n";
    out += s.last_folder.empty() ? std::string("folder =\n") : "folder = " + s.last_folder + "\n";
    out += "\n# the last data folders opened, the newest first (the first-run frame lists them)\n";
    for (const std::string& f : s.recent_folders) out += "recent = " + f + "\n";
    return out;
}

// Moves the folder to the front instead of listing it twice: A, B, C with B opened becomes B, A,
// C. The argument must not refer to an entry of recent_folders, since the erase shifts those
// entries before the insert reads it.
void note_opened_folder(Settings& s, const std::string& folder) {
    s.last_folder = folder;
    auto& recent = s.recent_folders;
    recent.erase(std::remove(recent.begin(), recent.end(), folder), recent.end());
    recent.insert(recent.begin(), folder);
    if (recent.size() > kRecentFolders) recent.resize(kRecentFolders);
}

Settings load_settings(const std::string& path, std::string* why) {
    if (path.empty()) return {};
    // A FIFO, a device or a runaway file at the settings' name is refused at once: the
    // window opens with the defaults instead of waiting for a writer that never comes.
    std::string text;
    FileRefusal refusal;
    if (!read_regular_file(path, kMaxSettingsBytes, text, &refusal)) {
        // A missing file is the normal first start and gives no message; any other refusal is
        // reported through why, if the caller asked for it.
        if (why != nullptr && refusal.kind != FileRefusal::Kind::missing) {
            *why = quoted_for_terminal(path) + ": " + refusal.reason +
                   "; the default settings are used";
        }
        return {};
    }
    return parse_settings(text);
}

bool save_settings(const std::string& path, const Settings& s) {
    if (path.empty()) return false;
    const fs::path file(path);
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // The error code is tested, not the return value, because create_directories also returns
    // false when the folder already exists.
    if (ec) return false;
    // The one writer: a link stays a link, a kill leaves the old file or the new one, and
    // anything in the way of the temporary file stops the write rather than being written
    // through.
    const FileImage image{path, format_settings(s)};
    return replace_files(std::span<const FileImage>(&image, 1), nullptr, WriteMode::batch);
}

namespace {

// A folder of the desktop's user-dirs: the variable from the environment, else from
// user-dirs.dirs in the config folder, else fallback under the home folder.
std::string user_folder(const EnvLookup& env, const char* key, const char* fallback) {
    const char* named = env(key);
    if (absolute(named)) return named;
    const char* home_env = env("HOME");
    // A relative HOME counts as none, which rules out both the config file under it and the
    // fallback folder.
    const std::string home = absolute(home_env) ? home_env : "";
    const char* config = env("XDG_CONFIG_HOME");
    std::string dirs_file;
    if (absolute(config)) {
        dirs_file = (fs::path(config) / "user-dirs.dirs").string();
    } else if (!home.empty()) {
        dirs_file = (fs::path(home) / ".config" / "user-dirs.dirs").string();
    }
    if (!dirs_file.empty()) {
        std::string text;
        // A file that is missing or refused is passed over silently, and the fallback below
        // applies.
        if (read_regular_file(dirs_file, kMaxSettingsBytes, text)) {
            std::string found = folder_from_user_dirs(text, key, home);
            if (!found.empty()) return found;
        }
    }
    if (!home.empty()) return (fs::path(home) / fallback).string();
    return {};
}

}  // namespace

std::string pictures_folder(const EnvLookup& env) {
    return user_folder(env, "XDG_PICTURES_DIR", "Pictures");
}

std::string documents_folder(const EnvLookup& env) {
    return user_folder(env, "XDG_DOCUMENTS_DIR", "Documents");
}

// Picks the folder, creates it and only then compares it with the data folder. An empty result
// means no screenshot may be written, with the reason in why.
std::string screenshot_folder(const Settings& s, const EnvLookup& env,
                              const std::string& data_folder, std::string* why) {
    std::string folder;
    const std::string& named = s.screenshot_folder;
    if (!named.empty() && acceptable_folder(named)) {
        if (named.front() == '~') {
            const char* home = env("HOME");
            // "~/shots" with HOME /home/user becomes /home/user/shots. Without an absolute HOME
            // the folder stays empty and the pictures folder is used instead.
            if (absolute(home)) folder = std::string(home) + named.substr(1);
        } else {
            folder = named;
        }
    }
    if (folder.empty()) folder = pictures_folder(env);
    if (folder.empty()) {
        if (why) *why = "no pictures folder (HOME is not set)";
        return {};
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        if (why) *why = "cannot make the folder " + folder;
        return {};
    }
    // equivalent compares the folders themselves, not their spelling, so a link to the data folder
    // is caught too. It needs existing paths, hence its place after the creation; if the
    // comparison fails with an error, the folder is accepted.
    if (!data_folder.empty() && fs::equivalent(folder, data_folder, ec) && !ec) {
        if (why) *why = folder + " is the data folder";
        return {};
    }
    return folder;
}

}  // namespace korv
