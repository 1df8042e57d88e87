// The main menu: the program's main loop, its dispatch, the title band and the exit
// questions.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "gfx/planes.h"
#include "gfx/work_screen.h"
#include "libedit/library_screen.h"
#include "listing/listing.h"
#include "platform/platform.h"
#include "screens/screen_kit.h"
#include "screens/title_band.h"
#include "store/dataset.h"
#include "store/history.h"
#include "store/library.h"
#include "store/unit_store.h"
#include "ui/frames.h"
#include "ui/highlight_menu.h"
#include "ui/icon_table.h"
#include "ui/keyboard.h"
#include "ui/menu_tables.h"
#include "ui/pointer.h"
#include "ui/pointer_placement.h"
#include "unitedit/unit_list_screen.h"

namespace korv {

// SYSMODE: the main menu's entry numbers.
constexpr int WEMTOP = 0, WEMLIBEDIT = 1, WEMUNITEDIT = 2, WEMLIBLIST = 3, WEMUNITLIST = 4,
              WEMFINE = 5, WEMEND = 6;

// The main module: the main menu and its dispatch.
class MainMenu {
  public:
    MainMenu(Platform& platform, const ScreenKit& kit, DataSet& data,
             const LibraryScreen& library_editor, const UnitListScreen& unit_editor,
             Listings& listings)
        : library_history(library_editor.history()),
          unit_history(unit_editor.history()),
          m_platform(platform),
          m_planes(kit.planes),
          m_pointer(kit.pointer),
          m_keys(kit.keys),
          m_icons(kit.icons),
          m_menus(kit.menus),
          m_placement(kit.placement),
          m_frames(kit.frames),
          m_title(kit.title),
          m_work(kit.work),
          m_data(data),
          m_library(data.library),
          m_units(data.units),
          m_library_editor(library_editor),
          m_unit_editor(unit_editor),
          m_listings(listings),
          m_highlight(kit.icons, kit.menus, kit.placement, {3, 4}) {}

    // Runs until the operator leaves (EXIT, then the exit questions).
    void run();  // WEMMAINMENU

    // The change flags of the run (-1 nothing reported, 1 changed).
    int16_t library_changed = -1;  // LIBRARYFLAG
    int16_t units_changed = -1;    // UNITFLAG

    // The folder the data files come from, as the window's title names it; empty: the last
    // name of the data set's folder.
    std::string data_folder;
    // An editor has changed something during its visit: the title shows "modified".
    void note_change();
    // An undo or a redo in the library editor (LIBRARY) or the unit editor: the file's
    // change flag becomes MODIFIED, so that data back as loaded are not asked about.
    void note_undo(bool library, bool modified);
    // Ctrl+S (at the menu and in the editors): the changed files are written now, through
    // the same saves as the exit's YES (the question when a file changed on disk included),
    // and the exit question is not asked for what was written. A notice says what happened.
    void save_now();
    // Observers for tests and tools: called at every pass of the menu's poll loop, and the
    // number of exit questions answered YES so far.
    std::function<void()> on_poll;
    int yes_answers = 0;

  private:
    // The editors' histories, told when their data were saved; none: nobody to tell.
    LibraryHistory* const library_history;
    UnitHistory* const unit_history;

    // Runs the item in row y; true when it was EXIT.
    bool run_item(int y);  // EXECSELECT
    void select();
    void message(const std::string& text);
    int question(const std::string& text);
    bool exit_questions();
    // The save behind a YES: the question when the file changed on disk meanwhile, then the
    // save itself. Its outcome, for the exit questions.
    enum class Saved { yes, other_version_kept, failed };
    Saved save_library(SaveReport& report);
    Saved save_units(SaveReport& report);
    // The session ended without the operator: what no save wrote goes to recovery files.
    bool rescue();
    // Nothing lost (nothinglost.cpp). A save failed: what it could not write goes to
    // recovery files too, named with the failure on standard error and in the title.
    void rescue_failed_save(const SaveReport& report);
    // A save failed: the old bytes kept, the recovery files, the system's message.
    void tell_failed_save(const SaveReport& report);
    // The operator leaves without saving changes: the session's data files are kept as a
    // set of the backup folder, named on the console.
    void keep_discarded();
    // At the start: data files the user may not write are told, with where changes will
    // go, on the console and in the title.
    void tell_read_only();
    // Before the menu: temporary files of saves killed halfway are removed, and recovery
    // files of an earlier session are named on the console.
    void look_at_data_files();

    // Draws the working screen again, the pointer hidden meanwhile.
    void init_screen();
    // Gives the platform the title's detail when it changed: the data folder, and
    // "modified" while a change has not been saved.
    void update_title();

    Platform& m_platform;
    Planes& m_planes;
    Pointer& m_pointer;
    Keyboard& m_keys;
    IconTable& m_icons;
    MenuTables& m_menus;
    PointerPlacement& m_placement;
    Frames& m_frames;
    TitleBand& m_title;
    WorkScreen& m_work;
    DataSet& m_data;  // the files of the set are saved through it
    Library& m_library;
    UnitStore& m_units;
    const LibraryScreen& m_library_editor;
    const UnitListScreen& m_unit_editor;
    Listings& m_listings;
    HighlightMenu m_highlight;
    bool m_exit_chosen = false;  // EXT: the item EXIT was chosen
    bool m_leaving = false;      // ESCAPE
    bool m_changed = false;      // an editor reported a change during this run
    std::string m_folder;
    bool m_title_given = false;
    TitleDetail m_title_shown;
    // Saved at an exit since the editor last reported a change (a later exit that fails on
    // the other file needs no recovery file of this one).
    bool m_library_saved = false;
    bool m_units_saved = false;
    // Ctrl+S wrote the file during the editor's visit: the visit's "changed" counts only
    // for what was changed after it.
    bool m_library_saved_in_visit = false;
    bool m_units_saved_in_visit = false;
    std::vector<std::string> m_rescued;  // full paths of the recovery files written last
};

}  // namespace korv
