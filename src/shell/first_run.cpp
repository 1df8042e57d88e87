#include "shell/first_run.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "cli/dataset.h"
#include "cli/init.h"
#include "cli/paths.h"
#include "store/dataset.h"
#include "store/folder.h"
#include "ui/messages.h"
#include "ui/poll.h"

namespace korv {

namespace fs = std::filesystem;

namespace {

constexpr const char* kInstalledDemo = "share/korvlib/demo";
constexpr const char* kDemoFolder = "korvlib-demo";
constexpr const char* kNewFolder = "korvlib-library";

// The frame and its buttons, in entries of the working table that the program's own
// table leaves unused. Drawn as the system's questions are: a black frame with white
// double outlines, light blue plates for the buttons, their first letters as keys.
constexpr int kFrame = 180;
constexpr int kButtons = 3;
constexpr int kTextX = 192;  // the lines beside the buttons
constexpr int kTextChars = (590 - kTextX) / 8;
constexpr int kHeaderColour = 10;
constexpr int kTextColour = 15;

ICONREC plate(int16_t y, uint8_t answer, const char* caption) {
    ICONREC r;
    r.TX = 56;
    r.TY = y;
    r.EX = 175;
    r.EY = static_cast<int16_t>(y + 33);
    r.USE = ICONUSE;
    r.PRC = 8;  // DISPPLATE, as the message and question buttons
    r.OPT1 = 1;
    r.OPT2 = answer;
    r.RCL = 0;
    r.FCL = 15;
    r.BCL = 9;
    r.MSG = caption;
    return r;
}

// The saved rectangle of the frame stays within the save area (49,152 bytes): 70 bytes
// a row in four planes, 170 rows.
const std::array<ICONREC, 1 + kButtons> kFirstRunIcons = [] {
    std::array<ICONREC, 1 + kButtons> t{};
    ICONREC& f = t[0];
    f.TX = 40;
    f.TY = 110;
    f.EX = 599;
    f.EY = 279;
    f.USE = ICONUSE;
    f.PRC = 6;
    f.OPT1 = 2;
    f.OPT2 = kButtons;
    f.RCL = 4;
    f.FCL = 15;
    f.BCL = 0;
    t[1] = plate(148, static_cast<uint8_t>(FirstRunChoice::try_demo), "Try the demo");
    t[2] = plate(190, static_cast<uint8_t>(FirstRunChoice::new_data_set), "New data set");
    t[3] = plate(232, static_cast<uint8_t>(FirstRunChoice::quit), "Quit");
    return t;
}();

// A path that fits n characters: its end, after "...", when it is longer.
std::string fitted(const std::string& path, std::size_t n) {
    if (path.size() <= n || n < 4) return path;
    return "..." + path.substr(path.size() - (n - 3));
}

std::vector<std::string> demo_candidates(const std::string& exe) {
    std::vector<std::string> out;
    const std::size_t slash = exe.rfind('/');
    if (slash != std::string::npos) {
        out.push_back(absolute_path(exe.substr(0, slash) + "/../" + kInstalledDemo));
    }
#ifdef KORV_SOURCE_DIR
    out.push_back(std::string(KORV_SOURCE_DIR) + "/examples/demo");
#endif
    return out;
}

// Copies the files of the demo that dest does not hold yet (its source, in the source
// tree, stays there), the folders made as needed.
bool copy_demo(const std::string& source, const std::string& dest, std::string& error) {
    std::error_code ec;
    fs::create_directories(dest, ec);
    if (ec) {
        error = "cannot make the folder " + dest + ": " + ec.message();
        return false;
    }
    for (auto it = fs::recursive_directory_iterator(source, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path rel = fs::relative(it->path(), source, ec);
        if (ec) break;
        const fs::path to = fs::path(dest) / rel;
        if (it->is_directory(ec)) {
            fs::create_directories(to, ec);
        } else if (it->is_regular_file(ec) && it->path().extension() != ".cpp" &&
                   !fs::exists(to, ec)) {
            fs::copy_file(it->path(), to, ec);
        }
        if (ec) {
            error =
                "cannot copy " + it->path().string() + " to " + to.string() + ": " + ec.message();
            return false;
        }
    }
    if (ec) {
        error = "cannot read " + source + ": " + ec.message();
        return false;
    }
    return true;
}

// Shows a message frame of the system's kind over the screen and waits for a key.
void tell(System& sys, const std::string& text) {
    SavedPointer saved(sys.pointer);
    sys.placement.pointer_on_entry(icon::MESSAGE_BUTTON);
    sys.frames.wait_message(icon::MESSAGE_FRAME, text, 10);
}

}  // namespace

bool started_from_terminal() {
    return isatty(STDIN_FILENO) || isatty(STDOUT_FILENO);
}

bool holds_data_file(const std::string& dir) {
    FolderVisit visit;
    std::string error;
    if (dir.empty() || !is_folder(dir) || !visit.enter(dir, error)) return false;
    for (DataFile f : kDataFileOrder) {
        if (path_exists(find_data_file(data_file_name(f)))) return true;
    }
    return false;
}

FirstRunPlaces first_run_places(const EnvLookup& env, const std::string& exe) {
    FirstRunPlaces p;
    p.here = absolute_path(".");
    p.demo_source = find_template(demo_candidates(exe));  // the first whole data set
    p.template_source = find_template(template_candidates(exe));
    std::string documents = documents_folder(env);
    if (documents.empty()) documents = p.here;
    p.demo_copy = join_path(documents, kDemoFolder);
    // A new data set never goes where one is: the first of korvlib-library,
    // korvlib-library-2, ... that holds no data file.
    p.new_data_set = join_path(documents, kNewFolder);
    for (int n = 2; holds_data_file(p.new_data_set); ++n)
        p.new_data_set = join_path(documents, std::string(kNewFolder) + "-" + std::to_string(n));
    return p;
}

FirstRunChoice ask_first_run(System& sys, const FirstRunPlaces& places) {
    Pointer& m = sys.pointer;
    Planes& g = sys.planes;
    IconTable& icons = sys.icons;
    icons.load(kFirstRunIcons.data(), kFrame, 1 + kButtons);
    const ICONREC& r = icons.icon(kFrame);

    SavedPointer saved_pointer(m);
    SavedMode saved_mode(g);
    g.set_mode(GSET);
    {
        ErasedPointer hidden(m);
        g.save_rect(r.TX, r.TY, r.EX, r.EY);
        g.fill_box(r.TX, r.TY, r.EX, r.EY, r.BCL);
        for (int i = 1; i <= r.OPT1; ++i) g.box(r.TX + i, r.TY + i, r.EX - i, r.EY - i, r.FCL);
        const std::string header = "NO DATA SET IN ";
        sys.font.text(header + fitted(places.here, 66 - header.size()), r.TX + 16, r.TY + 12,
                      kHeaderColour, r.BCL);
        const std::string lines[kButtons][2] = {
            {"A COPY OF THE DEMO DATA SET IN", fitted(places.demo_copy, kTextChars)},
            {"A NEW DATA SET (NO PARTS, NO UNITS) IN", fitted(places.new_data_set, kTextChars)},
            {"LEAVE THE LIBRARY EDITOR", ""},
        };
        for (int i = 0; i < kButtons; ++i) {
            const ICONREC& b = icons.icon(kFrame + 1 + i);
            sys.font.text(lines[i][0], kTextX, b.TY + 1, kTextColour, r.BCL);
            if (!lines[i][1].empty())
                sys.font.text(lines[i][1], kTextX, b.TY + 17, kTextColour, r.BCL);
        }
    }
    for (int i = 1; i <= kButtons; ++i) icons.draw_entry(kFrame + i);
    sys.placement.pointer_on_entry(kFrame + 1);

    FirstRunChoice choice = FirstRunChoice::quit;
    {
        ShownPointer shown(m);
        m.clear_event();
        bool done = false;
        poll_until(
            m, sys.keys, [&] { return done; },
            [&](const PollEvent& ev) {
                if (ev.bits & MOUSESIGLBUTTONPUSH) {
                    const int hit = icons.entry_at(ev.x, ev.y, kFrame + 1, kFrame + kButtons);
                    if (hit > -1) {
                        choice = static_cast<FirstRunChoice>(icons.icon(hit).OPT2);
                        done = true;
                    }
                }
                if (ev.bits & MOUSESIGRBUTTONPUSH) done = true;  // cancel: Quit
            },
            [&](uint16_t code) {
                if ((code & 0xFF00) != 0) return;
                if (code == KEY_ESC) {
                    done = true;
                    return;
                }
                uint8_t c = static_cast<uint8_t>(code);
                if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
                for (int i = 1; i <= kButtons && !done; ++i) {
                    const ICONREC& b = icons.icon(kFrame + i);
                    if (!b.MSG.empty() && static_cast<uint8_t>(b.MSG[0]) == c) {
                        choice = static_cast<FirstRunChoice>(b.OPT2);
                        done = true;
                    }
                }
            });
    }
    ErasedPointer hidden(m);
    g.restore_rect();
    return choice;
}

std::string carry_out(FirstRunChoice choice, const FirstRunPlaces& places, std::string* why) {
    std::string error;
    if (choice == FirstRunChoice::try_demo) {
        if (places.demo_source.empty()) {
            std::fprintf(stderr, "korvlib: no demo data set is installed (%s)\n", kInstalledDemo);
            if (why) *why = "NO DEMO DATA SET INSTALLED... ENTER ANYKEY";
            return {};
        }
        // A copy made before keeps the operator's edits: it is opened as it is.
        if (!holds_data_file(places.demo_copy) &&
            !copy_demo(places.demo_source, places.demo_copy, error)) {
            std::fprintf(stderr, "korvlib: %s\n", error.c_str());
            if (why) *why = message_text::kFileWrite;
            return {};
        }
        std::printf("korvlib: the demo data set in %s\n", places.demo_copy.c_str());
        std::fflush(stdout);
        return places.demo_copy;
    }
    if (choice == FirstRunChoice::new_data_set) {
        if (places.template_source.empty()) {
            std::fprintf(stderr, "korvlib: no template data set is installed\n");
            if (why) *why = "NO TEMPLATE INSTALLED... ENTER ANYKEY";
            return {};
        }
        std::ostringstream out, err;
        if (init_data_set(places.new_data_set, places.template_source, out, err) != 0) {
            std::fputs(err.str().c_str(), stderr);
            if (why) *why = message_text::kFileWrite;
            return {};
        }
        std::fputs(out.str().c_str(), stdout);
        std::fflush(stdout);
        return places.new_data_set;
    }
    return {};
}

FirstRunOutcome first_run(System& sys, bool folder_named, bool from_terminal, const EnvLookup& env,
                          const std::string& exe) {
    if (folder_named || from_terminal || holds_data_file(".")) return FirstRunOutcome::as_usual;
    const Settings settings = load_settings(settings_path(env));
    if (holds_data_file(settings.last_folder) && ::chdir(settings.last_folder.c_str()) == 0) {
        return FirstRunOutcome::as_usual;
    }

    // The frame needs the window; without one, start-up reports as it always does.
    if (start_devices(sys) != nullptr) return FirstRunOutcome::as_usual;
    sys.icons.load(CADICON.data(), 0, 199);
    {
        ErasedPointer hidden(sys.pointer);
        sys.work_screen.draw(ON);
    }
    const FirstRunPlaces places = first_run_places(env, exe);
    for (;;) {
        const FirstRunChoice choice = ask_first_run(sys, places);
        if (choice == FirstRunChoice::quit || sys.platform.quit_requested() ||
            sys.platform.session_lost())
            break;
        std::string why;
        const std::string folder = carry_out(choice, places, &why);
        if (!folder.empty() && ::chdir(folder.c_str()) == 0) return FirstRunOutcome::as_usual;
        if (folder.empty()) {
            tell(sys, why);
        } else {
            std::fprintf(stderr, "korvlib: cannot enter %s\n", folder.c_str());
            tell(sys, message_text::kFileReading);
        }
    }
    sys.planes.clear(0);
    sys.pointer.close();
    sys.platform.close_display();
    return FirstRunOutcome::quit;
}

}  // namespace korv
