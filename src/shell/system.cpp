#include "shell/system.h"

namespace korv {

System::System(Platform& p)
    : platform(p),
      planes(),
      palette(planes),
      font(planes),
      work_screen(platform, planes, palette),
      filelib(*this),
      unitlib(*this),
      symbol(*this),
      token(*this),
      comlib(*this),
      pointer(platform.mouse),
      keys(platform),
      icons(planes, font, pointer),
      placement(pointer, icons, work_screen),
      frames(planes, font, pointer, keys, icons),
      menus(),
      function_menu(planes, font, pointer, keys, icons, menus, placement),
      file_selector(planes, pointer, keys, icons, function_menu),
      title(planes, font, pointer, symbol, unitlib),
      unit_drawing(planes, work_screen, unitlib),
      pin_editor(planes, font, pointer, keys, menus, placement, title, unit_drawing, unitlib,
                 work_screen),
      unit_editor(planes, pointer, keys, icons, function_menu, placement, menus, frames, title,
                  unit_drawing, pin_editor, unitlib, work_screen),
      library_editor(planes, pointer, keys, icons, function_menu, placement, menus, frames,
                     file_selector, title, unit_drawing, symbol, unitlib, token, comlib),
      listings(platform, pointer, placement, frames, symbol, unitlib),
      main_menu(platform, planes, pointer, keys, icons, menus, placement, frames, title,
                work_screen, symbol, unitlib, library_editor, unit_editor, listings) {}

}  // namespace korv
