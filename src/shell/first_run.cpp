/*
 * Settles which data folder the editor starts in when it was not started from a terminal and its
 * folder holds no data set. If no folder was named, first_run tries the one opened last; failing
 * that, it opens the devices and repeats a frame of choices. first_run_places works out the
 * folders on offer, ask_first_run returns the operator's answer, carry_out makes a copy or a new
 * set where one is asked for, and enter switches the system to the folder. A failed choice shows a
 * message and brings the frame back. Quitting closes the display.
 */
#include "shell/first_run.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "base/folders.h"
#include "base/quote.h"
#include "base/screen_text.h"
#include "base/text.h"
#include "gfx/font.h"
#include "shell/folder_browser.h"
#include "store/dataset.h"
#include "store/dataset_maker.h"
#include "store/disk_copy.h"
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
// double outlines, light blue plates for the buttons, their first letters as keys; below
// them the last data sets opened, numbered 1 to 5.
constexpr int kFrame = 180;
constexpr int kMaxButtons = 4;
constexpr int kTextX = 232;  // the lines beside the buttons
constexpr int kTextChars = (590 - kTextX) / 8;
constexpr int kHeaderColour = 10;
constexpr int kTextColour = 15;
constexpr int kRecentTop = 272;  // the first recent row; 20 pixels apart
constexpr int kRecentStep = 20;
constexpr int kRecentLeft = 56;
constexpr int kRecentRight = 583;
constexpr int kRecentBack = 1;
constexpr int kRecentChars = (kRecentRight - kRecentLeft - 40) / 8;

// The corners are inclusive, so a plate is 34 pixels high; at 42 pixels apart the buttons leave a
// gap of 8. ANSWER goes into OPT2, from which the click handler gets back the index in the button
// table.
ICONREC plate(int16_t y, uint8_t answer, const char* caption) {
    ICONREC r;
    r.TX = 56;
    r.TY = y;
    r.EX = 215;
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

ICONREC frame_entry() {
    ICONREC f;
    f.TX = 40;
    f.TY = 40;
    f.EX = 599;
    f.EY = 391;
    f.USE = ICONUSE;
    f.PRC = 6;
    f.OPT1 = 2;
    f.RCL = 4;
    f.FCL = 15;
    f.BCL = 0;
    return f;
}

// One choice of the frame. The place is a pointer to member, so the constant tables can name a
// folder that is known once FirstRunPlaces has been filled in.
struct Button {
    FirstRunChoice choice;
    const char* caption;
    const char* line;                    // beside the button
    std::string FirstRunPlaces::*place;  // the folder on the second line, or nullptr
};

// The order of the entries is the order on the screen and the index kept in OPT2. The captions of
// a table need different first letters, because the key handler takes the first that matches, and
// a table may hold at most kMaxButtons entries.
const Button kFirstStartButtons[] = {
    {FirstRunChoice::try_demo, "Try the demo", "A COPY OF THE DEMO DATA SET IN",
     &FirstRunPlaces::demo_copy},
    {FirstRunChoice::new_data_set, "New data set", "A NEW DATA SET (NO PARTS, NO UNITS) IN",
     &FirstRunPlaces::new_data_set},
    {FirstRunChoice::open, "Open a data set", "A DATA SET IN A FOLDER YOU CHOOSE", nullptr},
    {FirstRunChoice::quit, "Quit", "LEAVE THE LIBRARY EDITOR", nullptr},
};
const Button kNoDataNamedButtons[] = {
    {FirstRunChoice::new_here, "New data set here", "A NEW DATA SET (NO PARTS, NO UNITS) IN",
     &FirstRunPlaces::here},
    {FirstRunChoice::open, "Open another", "A DATA SET IN A FOLDER YOU CHOOSE", nullptr},
    {FirstRunChoice::quit, "Quit", "LEAVE THE LIBRARY EDITOR", nullptr},
};

// A path as the screen shows it in n characters: its characters the font cannot show as
// stand-ins, and its end, after "...", when it is longer.
std::string shown(const std::string& path, std::size_t n) {
    const std::string text = screen_text(path, F0816);
    // With n = 44 a path of 50 characters becomes three dots and its last 41; below n = 4 there is
    // no room for the dots and a character, and the text is returned whole.
    if (text.size() <= n || n < 4) return text;
    return "..." + text.substr(text.size() - (n - 3));
}

// Shows a message frame of the system's kind over the screen and waits for a key.
void tell(System& sys, const std::string& text) {
    SavedPointer saved(sys.pointer);
    sys.placement.pointer_on_entry(icon::MESSAGE_BUTTON);
    sys.frames.wait_message(icon::MESSAGE_FRAME, text, 10);
}

}  // namespace

// One of the two is enough, so output sent into a pipe or a file still counts as a start from a
// terminal while the input is one.
bool started_from_terminal() {
    return isatty(STDIN_FILENO) || isatty(STDOUT_FILENO);
}

// The last part of the path is compared with the data file names, without regard to case, and the
// file need not exist. "data/tezo.lib" gives "data", "tezo.lib" gives "." and "/tezo.lib" gives
// "/". An existing folder of such a name stays itself, and a name that matches none comes back
// unchanged for the later opening to judge.
std::string data_folder_of(const std::string& named) {
    if (named.empty() || is_folder(named)) return named;
    const std::size_t slash = named.rfind('/');
    const std::string base = slash == std::string::npos ? named : named.substr(slash + 1);
    for (DataFile f : kDataFileOrder) {
        if (same_ignoring_case(base, data_file_name(f)))
            return slash == std::string::npos ? std::string(".")
                   : slash == 0               ? std::string("/")
                                              : named.substr(0, slash);
    }
    return named;
}

// True for the backup folder itself and what lies below it. The comparison goes part by part, so
// with /a/b as the backup folder /a/b/c is inside but /a/bc is not, which a comparison of leading
// characters would mix up. A path that cannot be resolved counts as outside.
bool in_backup_folder(const std::string& folder) {
    const std::string backup = backup_folder();
    if (backup.empty() || folder.empty()) return false;
    std::error_code ec;
    // Both as the file system sees them: a link to a discarded set is one as well.
    const fs::path b = fs::weakly_canonical(backup, ec);
    if (ec) return false;
    const fs::path f = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    auto bi = b.begin();
    auto fi = f.begin();
    // A trailing slash leaves an empty last part in the path, which ends the loop instead of
    // failing to match.
    for (; bi != b.end() && !bi->empty(); ++bi, ++fi) {
        if (fi == f.end() || *fi != *bi) return false;
    }
    return true;
}

FirstRunPlaces first_run_places(const EnvLookup& env, const std::string& exe,
                                const std::string& here) {
    FirstRunPlaces p;
    p.here = here.empty() ? absolute_path(".") : here;
    const char* home = env("HOME");
    // A HOME that is missing or not absolute leaves p.home empty; without a documents folder
    // either, the new sets are then offered under p.here.
    if (home != nullptr && home[0] == '/') p.home = absolute_path(home);
    p.demo_source = find_template(demo_candidates(exe));  // the first whole data set
    p.template_source = find_template(template_candidates(exe));
    std::string documents = documents_folder(env);
    if (documents.empty()) documents = p.home.empty() ? p.here : p.home;
    p.documents = documents;
    p.demo_copy = join_path(documents, kDemoFolder);
    // A new data set never goes where one is: the first of korvlib-library,
    // korvlib-library-2, ... that holds no data file.
    p.new_data_set = join_path(documents, kNewFolder);
    for (int n = 2; holds_data_file(p.new_data_set); ++n)
        p.new_data_set = join_path(documents, std::string(kNewFolder) + "-" + std::to_string(n));
    const Settings settings = load_settings(settings_path(env));
    for (const std::string& f : settings.recent_folders) {
        // Folders that no longer hold a data set drop out before numbering, so the keys from 1 up
        // have no gaps.
        if (p.recent.size() < kRecentFolders && holds_data_file(f) && !in_backup_folder(f))
            p.recent.push_back(f);
    }
    return p;
}

// Paints the frame, waits for one answer and draws the work screen again; no data set is opened or
// created here. The buttons go through the icon table, while the recent rows are painted directly
// and found again by arithmetic on their position.
FirstRunAnswer ask_first_run(System& sys, const FirstRunPlaces& places, FirstRunFrame kind) {
    Pointer& m = sys.pointer;
    Planes& g = sys.planes;
    IconTable& icons = sys.icons;
    const bool first_start = kind == FirstRunFrame::first_start;
    const Button* buttons = first_start ? kFirstStartButtons : kNoDataNamedButtons;
    const int count = first_start ? static_cast<int>(std::size(kFirstStartButtons))
                                  : static_cast<int>(std::size(kNoDataNamedButtons));
    std::array<ICONREC, 1 + kMaxButtons> table{};
    table[0] = frame_entry();
    table[0].OPT2 = static_cast<uint8_t>(count);
    for (int i = 0; i < count; ++i)
        table[static_cast<std::size_t>(1 + i)] =
            plate(static_cast<int16_t>(76 + 42 * i), static_cast<uint8_t>(i), buttons[i].caption);
    icons.load(table.data(), kFrame, 1 + count);
    const ICONREC& r = icons.icon(kFrame);
    const int recent_count = static_cast<int>(std::min(places.recent.size(), kRecentFolders));

    SavedPointer saved_pointer(m);
    SavedMode saved_mode(g);
    g.set_mode(GSET);
    {
        ErasedPointer hidden(m);
        g.fill_box(r.TX, r.TY, r.EX, r.EY, r.BCL);
        for (int i = 1; i <= r.OPT1; ++i) g.box(r.TX + i, r.TY + i, r.EX - i, r.EY - i, r.FCL);
        const std::string header = "NO DATA SET IN ";
        sys.font.text(header + shown(places.here, 66 - header.size()), r.TX + 16, r.TY + 12,
                      kHeaderColour, r.BCL);
        for (int i = 0; i < count; ++i) {
            const ICONREC& b = icons.icon(kFrame + 1 + i);
            sys.font.text(buttons[i].line, kTextX, b.TY + 1, kTextColour, r.BCL);
            if (buttons[i].place != nullptr)
                sys.font.text(shown(places.*buttons[i].place, kTextChars), kTextX, b.TY + 17,
                              kTextColour, r.BCL);
        }
        if (recent_count > 0) {
            sys.font.text("THE LAST DATA SETS OPENED (1-" + std::to_string(recent_count) + ")",
                          kRecentLeft, kRecentTop - 22, kHeaderColour, r.BCL);
        }
        for (int i = 0; i < recent_count; ++i) {
            const int y = kRecentTop + kRecentStep * i;
            g.fill_box(kRecentLeft, y, kRecentRight, y + kRecentStep - 3, kRecentBack);
            sys.font.text(std::to_string(i + 1) + "  " +
                              shown(places.recent[static_cast<std::size_t>(i)], kRecentChars),
                          kRecentLeft + 8, y, kTextColour, kRecentBack);
        }
    }
    for (int i = 1; i <= count; ++i) icons.draw_entry(kFrame + i);
    sys.placement.pointer_on_entry(kFrame + 1);

    const auto recent_at = [&](int x, int y) {
        // The test against kRecentTop must come before the division, which rounds towards zero: y
        // = 260 would give -12 / 20 = 0, the first row. y = 295 gives 23 / 20 = 1, the second; the
        // two pixels between rows belong to the row above.
        if (x < kRecentLeft || x > kRecentRight || y < kRecentTop) return -1;
        const int i = (y - kRecentTop) / kRecentStep;
        return i < recent_count ? i : -1;
    };
    FirstRunAnswer answer;
    {
        ShownPointer shown_pointer(m);
        m.clear_event();
        bool done = false;
        poll_until(
            m, sys.keys, [&] { return done; },
            [&](const PollEvent& ev) {
                if (ev.bits & MOUSESIGLBUTTONPUSH) {
                    const int hit = icons.entry_at(ev.x, ev.y, kFrame + 1, kFrame + count);
                    if (hit > -1) {
                        answer.choice = buttons[icons.icon(hit).OPT2].choice;
                        done = true;
                    } else if (const int i = recent_at(ev.x, ev.y); i > -1) {
                        answer = {FirstRunChoice::recent, i};
                        done = true;
                    }
                }
                if (ev.bits & MOUSESIGRBUTTONPUSH) done = true;  // cancel: Quit
            },
            [&](uint16_t code) {
                // A code with a bit in the high byte is dropped before the cast, or 0x0131 would
                // be taken for the digit 1.
                if ((code & 0xFF00) != 0) return;
                if (code == KEY_ESC) {
                    done = true;
                    return;
                }
                uint8_t c = static_cast<uint8_t>(code);
                if (c >= '1' && c < '1' + recent_count) {
                    answer = {FirstRunChoice::recent, c - '1'};
                    done = true;
                    return;
                }
                if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
                for (int i = 0; i < count && !done; ++i) {
                    if (static_cast<uint8_t>(buttons[i].caption[0]) == c) {
                        answer.choice = buttons[i].choice;
                        done = true;
                    }
                }
            });
    }
    ErasedPointer hidden(m);
    sys.work_screen.draw(ON);
    return answer;
}

// Makes the data set a choice asks for and returns its folder. An empty result means failure, with
// the screen message in WHY unless that is null; the choices open, recent and quit also come back
// empty, but with WHY untouched, as first_run deals with them itself.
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
            std::fprintf(stderr, "korvlib: %s\n", quoted_for_terminal(error).c_str());
            if (why) *why = message_text::kFileWrite;
            return {};
        }
        std::printf("korvlib: the demo data set in %s\n",
                    quoted_for_terminal(places.demo_copy).c_str());
        std::fflush(stdout);
        return places.demo_copy;
    }
    if (choice == FirstRunChoice::new_data_set || choice == FirstRunChoice::new_here) {
        if (places.template_source.empty()) {
            std::fprintf(stderr, "korvlib: no template data set is installed\n");
            if (why) *why = "NO TEMPLATE INSTALLED... ENTER ANYKEY";
            return {};
        }
        const std::string& folder =
            choice == FirstRunChoice::new_here ? places.here : places.new_data_set;
        // init_data_set reports into strings, so its error text reaches standard error on failure
        // and its normal text standard output on success.
        std::ostringstream out, err;
        if (init_data_set(folder, places.template_source, out, err) != 0) {
            std::fputs(err.str().c_str(), stderr);
            if (why) *why = message_text::kFileWrite;
            return {};
        }
        std::fputs(out.str().c_str(), stdout);
        std::fflush(stdout);
        return folder;
    }
    return {};
}

namespace {

// The step's end when the editor goes on in the data folder: a folder in the backup folder
// (a discarded set looked at) is not remembered as a data folder opened.
FirstRunOutcome go_on(System& sys) {
    sys.platform.set_keep_folder(!in_backup_folder(sys.data.folder.absolute()));
    return FirstRunOutcome::as_usual;
}

// Makes folder the data folder; false when it cannot be opened.
bool enter(System& sys, const std::string& folder) {
    std::string error;
    // Opened before the system is touched, so a failure leaves the present folder in use.
    std::optional<DataFolder> opened = DataFolder::open(folder, error);
    if (!opened) return false;
    sys.use_folder(std::move(*opened));
    return true;
}

}  // namespace

FirstRunOutcome first_run(System& sys, bool folder_named, bool from_terminal, const EnvLookup& env,
                          const std::string& exe) {
    if (from_terminal || holds_data_file(sys.data.folder.absolute())) return go_on(sys);
    // A folder that was named is not swapped for the last one; its start goes on to the frame,
    // where a new set can be made in it.
    if (!folder_named) {
        const Settings settings = load_settings(settings_path(env));
        if (holds_data_file(settings.last_folder) && !in_backup_folder(settings.last_folder) &&
            enter(sys, settings.last_folder)) {
            return go_on(sys);
        }
    }

    // The frame needs the window; without one, start-up reports as it always does.
    if (start_devices(sys) != nullptr) return go_on(sys);
    // Loaded before the frame's entries: this fills entries 0 to 198 and would write over those
    // that ask_first_run puts at 180 and up.
    sys.icons.load(CADICON.data(), 0, 199);
    {
        ErasedPointer hidden(sys.pointer);
        sys.work_screen.draw(ON);
    }
    // Worked out once, so a failed choice brings back a frame with the same folders; a recent
    // folder is therefore checked again when it is chosen.
    const FirstRunPlaces places = first_run_places(env, exe, sys.data.folder.absolute());
    const FirstRunFrame frame =
        folder_named ? FirstRunFrame::no_data_named : FirstRunFrame::first_start;
    for (;;) {
        const FirstRunAnswer answer = ask_first_run(sys, places, frame);
        // A quit request or a lost session outranks the answer, so no copy or new data set is
        // started once either is reported.
        if (answer.choice == FirstRunChoice::quit || sys.platform.quit_requested() ||
            sys.platform.session_lost())
            break;
        std::string why;
        std::string folder;
        if (answer.choice == FirstRunChoice::open) {
            folder = browse_for_data_set(sys, places.documents, places.home, places.documents);
            if (folder.empty()) continue;  // given up: the frame again
            if (!holds_data_file(folder)) why = message_text::kFileReading;
        } else if (answer.choice == FirstRunChoice::recent) {
            folder = places.recent[static_cast<std::size_t>(answer.recent)];
            if (!holds_data_file(folder)) why = message_text::kFileReading;
        } else {
            folder = carry_out(answer.choice, places, &why);
        }
        if (why.empty() && !folder.empty() && enter(sys, folder)) return go_on(sys);
        // Still empty here means that a folder was found but enter could not open it; the earlier
        // failures have set their own message.
        if (why.empty()) {
            std::fprintf(stderr, "korvlib: cannot enter %s\n", quoted_for_terminal(folder).c_str());
            why = message_text::kFileReading;
        }
        tell(sys, why);
    }
    // run_editor returns at once on quit without running the program, so the pointer and the
    // display are closed here.
    sys.planes.clear(0);
    sys.pointer.close();
    sys.platform.close_display();
    return FirstRunOutcome::quit;
}

}  // namespace korv
