// Library editor: the scrolling list of the library entries from 50 on, its commands
// (insert, append, delete, rename, bind a unit), the import of part names from error
// lists and the unit picker. Each visit runs a LibraryScreen of its own (libscreen.h).
#pragma once

#include <cstdint>

#include "libedit/libscreen.h"

namespace korv {

// The library editor behind "EDIT  LIBRARY ".
class LibraryEditor {
  public:
    LibraryEditor(Planes& planes, Pointer& pointer, Keyboard& keys, IconTable& icons,
                  FunctionMenu& function_menu, PointerPlacement& placement, MenuTables& menus,
                  Frames& frames, FileSelector& file_selector, TitleBand& title,
                  UnitDrawing& drawing, Library& library, UnitStore& units, TokenReader& tokens,
                  const SystemFile& system_file)
        : m_planes(planes),
          m_pointer(pointer),
          m_keys(keys),
          m_icons(icons),
          m_function_menu(function_menu),
          m_placement(placement),
          m_menus(menus),
          m_frames(frames),
          m_file_selector(file_selector),
          m_title(title),
          m_drawing(drawing),
          m_library(library),
          m_units(units),
          m_tokens(tokens),
          m_system_file(system_file) {}

    // 1 when a command changed the library during the visit, -1 otherwise.
    int16_t LIBRARYSELECT();

  private:
    Planes& m_planes;
    Pointer& m_pointer;
    Keyboard& m_keys;
    IconTable& m_icons;
    FunctionMenu& m_function_menu;
    PointerPlacement& m_placement;
    MenuTables& m_menus;
    Frames& m_frames;
    FileSelector& m_file_selector;
    TitleBand& m_title;
    UnitDrawing& m_drawing;
    Library& m_library;
    UnitStore& m_units;
    TokenReader& m_tokens;
    const SystemFile& m_system_file;
};

}  // namespace korv
