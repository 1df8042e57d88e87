// File selector: a 16-row pop-up list of the files of one extension in one folder.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "gfx/planes.h"
#include "ui/function_menu.h"
#include "ui/icon_table.h"
#include "ui/keyboard.h"
#include "ui/paged_list.h"
#include "ui/pointer.h"

namespace korv {

// The file selector: the files of one extension in one folder as a paged list.
class FileSelector : private PagedList {  // FILELIB (file selector)
  public:
    FileSelector(Planes& planes, Pointer& pointer, Keyboard& keys, IconTable& icons,
                 FunctionMenu& plates)
        : PagedList(pointer, Layout{16, 5, true}),
          m_planes(planes),
          m_keys(keys),
          m_icons(icons),
          m_plates(plates) {}

    // The folder a relative FOLDER of select() is taken from: the data folder (empty: the
    // current directory).
    void set_base_folder(const std::string& base) { m_base = base; }

    static constexpr int kMaxFiles = 99;            // FILEMAX
    static constexpr std::size_t kNameLength = 12;  // NAMEMAX: characters of a listed name

    // Names found by the last search (without the extension, cut to kNameLength).
    std::array<std::string, 100> names;  // FNAM
    int name_count = 0;                  // FILECTR

    // Lists the files FOLDER + "*." + EXTENSION (extension matched without regard to case,
    // regular files only, sorted by name) in the rows TITLE + 1 .. TITLE + 16 inside frame
    // FRAME. Returns -1 with an empty CHOSEN_NAME when nothing matched; 0 with the chosen
    // name, or 0 with CHOSEN_NAME = "\x1B" when cancelled.
    int16_t select(std::string folder, std::string extension, std::string& chosen_name, int title,
                   int frame);  // FILESELECT

    // The file name of listed entry i as it is in the folder (e.g. "BOM.ERR"), and its
    // full path; empty outside 0 .. name_count - 1.
    std::string real_name(int i) const;
    std::string real_path(int i) const;
    // The entry chosen by the last select(), -1 when none was chosen.
    int chosen() const { return m_chosen; }
    std::string chosen_real_name() const { return real_name(m_chosen); }
    std::string chosen_real_path() const { return real_path(m_chosen); }

  private:
    std::string m_base;
    void find_files();  // FILEFIND
    // The frame, the title and every row (the scroll repaints the whole list).
    void paint_rows() override;  // FILELIST
    void paint_bar() override;   // FILEBAR
    int entry_count() const override { return name_count; }
    int rows_shown() const override { return m_rows_shown; }
    // The name under the bar is the choice.
    void choose();  // EXECCURSOR
    void cancel();
    // The open list: shown, run until a choice or a cancel, then removed.
    void run_list();
    std::string row_name(int i) const;

    Planes& m_planes;
    Keyboard& m_keys;
    IconTable& m_icons;
    FunctionMenu& m_plates;  // rows are drawn as name plates
    std::string m_folder, m_extension;
    std::array<std::string, 100> m_real{};  // file names as found
    std::string m_dir;                      // folder searched
    int m_chosen = -1;
    int m_title = 0, m_frame = 0;
    int m_rows_shown = 0;  // the rows that show a name
    int16_t m_result = -1;
    bool m_leaving = false;
    std::string* m_chosen_name = nullptr;
};

}  // namespace korv
