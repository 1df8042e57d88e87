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
      pin_editor(kit, units),
      // A change made in an editor shows in the window's title at once, not only when the
      // operator is back in the main menu. Undo and redo reach back across visits; back
      // where the data were loaded or saved, the exit question for them is not asked.
      // Ctrl+S in either editor saves through the main menu's exit saving.
      unit_editor(kit, pin_editor, units, library,
                  {&unit_history, [this] { main_menu.note_change(); },
                   [this](bool modified) { main_menu.note_undo(false, modified); },
                   [this] { main_menu.save_now(); }}),
      library_editor(kit, file_selector, library, units, tokens, system_file,
                     {&library_history, [this] { main_menu.note_change(); },
                      [this](bool modified) { main_menu.note_undo(true, modified); },
                      [this] { main_menu.save_now(); }}),
      listings(platform, pointer, placement, frames, library, units),
      main_menu(platform, kit, data, library_editor, unit_editor, listings) {}

void System::use_folder(DataFolder folder) {
    data.folder = std::move(folder);
    file_selector.set_base_folder(data.folder.absolute());
    platform.set_data_folder(data.folder.absolute());
}

}  // namespace korv
