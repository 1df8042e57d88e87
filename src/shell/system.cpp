#include "shell/system.h"

namespace korv {

System::System(Platform& p)
    : platform(p),
      planes(),
      palette(planes),
      font(planes),
      work_screen(platform, planes, palette),
      data(),
      units(data.units),
      library(data.library),
      system_file(data.system),
      tokens(library),
      pointer(platform.mouse),
      keys(platform),
      icons(planes, font, pointer),
      placement(pointer, icons, work_screen),
      frames(planes, font, pointer, keys, icons),
      menus(),
      function_menu(planes, font, pointer, keys, icons, menus, placement),
      file_selector(planes, pointer, keys, icons, function_menu),
      title(planes, font, pointer, library, units),
      unit_drawing(planes, work_screen, units),
      finder(frames, pointer, placement),
      pin_editor(planes, font, pointer, keys, menus, placement, title, unit_drawing, units,
                 work_screen),
      unit_editor(planes, pointer, keys, icons, function_menu, placement, menus, frames, title,
                  unit_drawing, pin_editor, units, work_screen, library, finder),
      library_editor(planes, pointer, keys, icons, function_menu, placement, menus, frames,
                     file_selector, title, unit_drawing, library, units, tokens, system_file,
                     finder),
      listings(platform, pointer, placement, frames, library, units),
      main_menu(platform, planes, pointer, keys, icons, menus, placement, frames, title,
                work_screen, library, units, library_editor, unit_editor, listings) {
    // A change made in an editor shows in the window's title at once, not only when the
    // operator is back in the main menu.
    unit_editor.on_change = [this] { main_menu.note_change(); };
    library_editor.on_change = [this] { main_menu.note_change(); };
    // Undo and redo reach back across visits; back where the data were loaded or saved,
    // the exit question for them is not asked.
    library_editor.history = &library_history;
    unit_editor.history = &unit_history;
    library_editor.on_history = [this](bool modified) { main_menu.note_undo(true, modified); };
    unit_editor.on_history = [this](bool modified) { main_menu.note_undo(false, modified); };
    // Ctrl+S in either editor saves through the main menu's exit saving.
    library_editor.on_save = [this] { main_menu.save_now(); };
    unit_editor.on_save = [this] { main_menu.save_now(); };
    main_menu.library_history = &library_history;
    main_menu.unit_history = &unit_history;
}

}  // namespace korv
