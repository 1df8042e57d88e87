// File selector: a 16-row pop-up list of the files of one extension in one folder.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "gfx/graph98.h"
#include "ui/iconlib.h"
#include "ui/keylib.h"
#include "ui/mousen.h"
#include "ui/paging.h"
#include "ui/submenu.h"

namespace korv {

// FILELIB (file selector).
class FileSelector : private PagingCursor {
  public:
    FileSelector(Planes& planes, Pointer& pointer, Keyboard& keys, IconTable& icons,
                 FunctionMenu& plates)
        : m_planes(planes), m_pointer(pointer), m_keys(keys), m_icons(icons), m_plates(plates) {}

    static constexpr int FILEMAX = 99;
    static constexpr std::size_t NAMEMAX = 12;  // characters of a listed name

    // Names found by the last search (without the extension, cut to NAMEMAX).
    std::array<std::string, 100> FNAM;
    int FILECTR = 0;

    // Lists the files PHEAD + "*." + EXT (extension matched without regard to case,
    // regular files only, sorted by name) in the rows TOP + 1 .. TOP + 16 inside frame
    // TIL. Returns -1 with an empty RESNAME when nothing matched; 0 with the chosen
    // name, or 0 with RESNAME = "\x1B" when cancelled.
    int16_t FILESELECT(std::string PHEAD, std::string EXT, std::string& RESNAME, int TOP, int TIL);

    // The file name of listed entry i as it is in the folder (e.g. "BOM.ERR"), and its
    // full path; empty outside 0 .. FILECTR - 1.
    std::string real_name(int i) const;
    std::string real_path(int i) const;
    // The entry chosen by the last FILESELECT, -1 when none was chosen.
    int chosen() const { return m_chosen; }
    std::string chosen_real_name() const { return real_name(m_chosen); }
    std::string chosen_real_path() const { return real_path(m_chosen); }

  private:
    void FILEFIND();
    void DISPFILEPLATE(int CODE, int COLOR, const std::string& TEXT);
    void FILELIST();
    void FILEBAR(int A, int B);
    void EXECCURSOR();
    void TOPCURSOL();
    void LASTCURSOL();
    void ROLLUPCURSOL();
    void ROLLDOWNCURSOL();
    void MOVECURSOR();
    // Cursor up (STEP -1) or down (1): the bar moves, the pointer onto its row.
    void cursor_key(int step);
    // The selector's own pointer limits and position, in steps of 16 pixels (the other
    // screens' SETMOUSEERIASTEP and SETMOUSESTEP step by 12).
    void limit_pointer_to_rows(int TX, int TY, int EX, int EY);
    void pointer_to_row(int X, int Y, int O);
    void end_jump();
    // The open list: shown, run until a choice or a cancel, then removed.
    void run_list();
    std::string row_name(int i) const;

    Planes& m_planes;
    Pointer& m_pointer;
    Keyboard& m_keys;
    IconTable& m_icons;
    FunctionMenu& m_plates;  // rows are drawn as name plates
    std::string m_phead, m_ext;
    std::array<std::string, 100> m_real{};  // file names as found
    std::string m_dir;                      // folder searched
    int m_chosen = -1;
    int m_top = 0, m_til = 0;
    // K (the first listed name in row 1), Y, OY and YMAX are the paging cursor's.
    int SMAX = 1;
    int16_t RES = -1;
    bool ESCAPE = false;
    std::string* m_resname = nullptr;
};

}  // namespace korv
