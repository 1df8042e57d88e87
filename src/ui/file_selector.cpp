#include "ui/file_selector.h"

#include <filesystem>

#include "store/folder.h"
#include "ui/poll.h"

namespace korv {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kStringMax = 255;  // strings passed by value hold 255 characters
constexpr int kRows = 16;

}  // namespace

std::string FileSelector::real_name(int i) const {
    if (i < 0 || i >= name_count) return {};
    return m_real[static_cast<std::size_t>(i)];
}

std::string FileSelector::real_path(int i) const {
    if (i < 0 || i >= name_count) return {};
    return (fs::path(m_dir) / m_real[static_cast<std::size_t>(i)]).string();
}

std::string FileSelector::row_name(int i) const {
    if (i < 0 || i >= name_count) return " ";
    return names[static_cast<std::size_t>(i)];
}

void FileSelector::find_files() {
    name_count = 0;
    const FolderSearch found = search_folder(m_base, m_folder + "*." + m_extension);
    m_dir = found.folder;
    for (const std::string& file : found.files) {
        if (name_count >= kMaxFiles) break;
        // Listed without the extension; a row without a name could not be told from an
        // empty one.
        std::string name = file.substr(0, file.rfind('.'));
        if (name.empty()) continue;
        if (name.size() > kNameLength) name.resize(kNameLength);
        names[static_cast<std::size_t>(name_count)] = name;
        m_real[static_cast<std::size_t>(name_count)] = file;
        ++name_count;
    }
}

void FileSelector::paint_rows() {
    m_icons.fill_frame(m_frame);
    m_icons.draw_plate(m_title);
    int shown = 0;
    for (int i = 0; i < kRows; ++i) {
        // A row of the list is drawn as every list's name cell is.
        if (first_entry + i < name_count) {
            m_plates.draw_name_plate(m_title + i + 1, -1,
                                     names[static_cast<std::size_t>(first_entry + i)]);
            ++shown;
        } else {
            m_plates.draw_name_plate(m_title + i + 1, -1, " ");
        }
    }
    m_rows_shown = shown;
}

void FileSelector::paint_bar() {
    m_plates.draw_name_plate(m_title + bar_row, -1, row_name(entry_under_bar()));
    m_plates.draw_name_plate(m_title + row, GLRED, row_name(entry_under_cursor()));
}

void FileSelector::choose() {
    row = bar_row;  // the row under the bar, whatever a pending move said
    const int i = entry_under_cursor();
    m_result = 0;
    *m_chosen_name = row_name(i);
    m_chosen = (i >= 0 && i < name_count) ? i : -1;
    m_leaving = true;
}

void FileSelector::cancel() {
    *m_chosen_name = std::string(1, '\x1B');
    m_result = 0;
    m_chosen = -1;
    m_leaving = true;
}

int16_t FileSelector::select(std::string folder, std::string extension, std::string& chosen_name,
                             int title, int frame) {
    if (folder.size() > kStringMax) folder.resize(kStringMax);
    if (extension.size() > kStringMax) extension.resize(kStringMax);
    m_folder = folder;
    m_extension = extension;
    m_title = title;
    m_frame = frame;
    m_chosen_name = &chosen_name;
    m_chosen = -1;
    m_result = -1;
    find_files();
    if (name_count == 0) {
        chosen_name.clear();
        return -1;
    }

    run_list();
    m_pointer.clear_event();
    m_chosen_name = nullptr;
    return m_result;
}

void FileSelector::run_list() {
    SavedPointer saved_pointer(m_pointer);
    m_pointer.hide();  // hidden while the list is open: it works as a slider
    const ICONREC& frame = m_icons.icon(m_frame);
    m_planes.save_rect(frame.TX, frame.TY, frame.EX, frame.EY);
    page_rows = kRows;
    top();
    bar_row = 1;
    paint_rows();
    paint_bar();
    limit_pointer_to_rows(m_rows_shown + 1);
    put_pointer_on_row(4);

    m_pointer.clear_event();
    m_leaving = false;
    poll_list(
        m_keys, m_leaving,
        [&](const PollEvent& ev) {
            if (ev.bits & MOUSESIGLBUTTONPUSH) choose();
            if (ev.bits & MOUSESIGRBUTTONPUSH) cancel();  // wins over a left press
        },
        [&](uint16_t code) {
            // The cursor keys, T and L, Home and End, the pages.
            if (navigate(code)) return;
            if (code == KEY_RETURN) choose();
            if (code == KEY_ESC) cancel();
        });

    m_planes.restore_rect();
}

}  // namespace korv
