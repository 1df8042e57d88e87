/*
 * Lists folders in a modal frame and lets the operator walk through them until a row that holds a
 * data set is chosen or the browser is given up. folder_rows() builds the list for one folder from
 * the disk alone, and FolderBrowser keeps that list with a bar and a scroll position. Key and
 * pointer events move the bar or choose its row; choosing a plain folder builds a new list in
 * place, while choosing a data set ends the polling loop. The result goes back as a path, empty
 * when nothing was chosen.
 */
#include "shell/folder_browser.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/folders.h"
#include "base/screen_text.h"
#include "gfx/font.h"
#include "shell/first_run.h"
#include "ui/poll.h"

namespace korv {

namespace fs = std::filesystem;

namespace {

// The frame over the working screen (below the title band), a header line, then the rows.
constexpr int kLeft = 24;
constexpr int kRight = 615;
constexpr int kTop = 40;
constexpr int kBottom = 383;
constexpr int kRowsTop = 72;
constexpr int kRowHeight = 16;
// Whole rows only: (383 - 8 - 72) / 16 = 303 / 16, rounded down to 18, so the last row ends at y
// 359, inside the frame.
constexpr int kRows = (kBottom - 8 - kRowsTop) / kRowHeight;  // 18
constexpr int kTextX = kLeft + 16;
// With 8 pixels to a character, (615 - 16 - 40) / 8 gives 69 characters.
constexpr int kTextChars = (kRight - 16 - kTextX) / 8;
constexpr int kFrameColour = 15;
constexpr int kBack = 0;
constexpr int kHeaderColour = 10;
constexpr int kFolderColour = 15;
constexpr int kDataSetColour = 14;
constexpr int kBarColour = 9;
constexpr const char* kDataSetMark = "  [DATA SET]";

// Keeps the end of a long text, since the last folders of a path tell more than the first: with n
// = 10, three dots and the last 7 bytes. Below 4 there is no room for dots and a character, so the
// text comes back uncut.
std::string fitted_end(const std::string& text, std::size_t n) {
    if (text.size() <= n || n < 4) return text;
    return "..." + text.substr(text.size() - (n - 3));
}

class FolderBrowser {
  public:
    FolderBrowser(System& sys, std::string home, std::string documents)
        : m_sys(sys), m_home(std::move(home)), m_documents(std::move(documents)) {}

    // Blocks until m_done is set. The inner scope ends the shown pointer before the working screen
    // is drawn over the frame.
    std::string run(const std::string& start) {
        Pointer& pointer = m_sys.pointer;
        SavedPointer saved(pointer);
        pointer.limit_x(kLeft, kRight);
        // Confines the pointer to the 18 rows, y 72 to 359.
        pointer.limit_y(kRowsTop, kRowsTop + kRows * kRowHeight - 1);
        show(start);
        {
            ShownPointer shown(pointer);
            pointer.clear_event();
            poll_until(
                pointer, m_sys.keys, [&] { return m_done; },
                [&](const PollEvent& ev) { on_event(ev); }, [&](uint16_t code) { on_key(code); });
        }
        ErasedPointer hidden(pointer);
        m_sys.work_screen.draw(ON);
        return m_chosen;
    }

  private:
    // Replaces the whole list, so any row index or reference taken before this call is stale
    // afterwards.
    void show(const std::string& folder) {
        m_here = folder;
        m_rows = folder_rows(folder, m_home, m_documents);
        m_cursor = 0;
        m_first = 0;
        // A folder that holds a data set is the first choice offered.
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i].data_set) {
                m_cursor = static_cast<int>(i);
                break;
            }
        }
        keep_cursor_shown();
        paint();
    }

    // Scrolls by the least that shows the bar: with m_first 0 and the bar moved to row 20, m_first
    // becomes 3 and rows 3 to 20 show.
    void keep_cursor_shown() {
        if (m_cursor < m_first) m_first = m_cursor;
        if (m_cursor >= m_first + kRows) m_first = m_cursor - kRows + 1;
    }

    void paint() {
        Planes& g = m_sys.planes;
        ErasedPointer hidden(m_sys.pointer);
        SavedMode saved_mode(g);
        g.set_mode(GSET);
        g.fill_box(kLeft, kTop, kRight, kBottom, kBack);
        for (int i = 1; i <= 2; ++i)
            g.box(kLeft + i, kTop + i, kRight - i, kBottom - i, kFrameColour);
        const std::string header = "OPEN A DATA SET: ";
        m_sys.font.text(header + screen_text(fitted_end(m_here, kTextChars - header.size()), F0816),
                        kTextX, kTop + 12, kHeaderColour, kBack);
        for (int r = 0; r < kRows; ++r) paint_row(r);
    }

    void paint_row(int r) {
        const int i = m_first + r;
        const int y = kRowsTop + r * kRowHeight;
        const bool bar = i == m_cursor;
        const int back = bar ? kBarColour : kBack;
        // Filled before the test for the end of the list, so that a row without an entry is left
        // blank.
        m_sys.planes.fill_box(kLeft + 8, y, kRight - 8, y + kRowHeight - 1, back);
        if (i >= static_cast<int>(m_rows.size())) return;
        const FolderRow& row = m_rows[static_cast<std::size_t>(i)];
        const std::string mark = row.data_set ? kDataSetMark : "";
        std::string label = screen_text(row.label, F0816);
        // The label gives way, never the mark: the mark takes 12 of the 69 characters, so a longer
        // label is cut to 57, dots included.
        if (label.size() + mark.size() > static_cast<std::size_t>(kTextChars))
            label = fitted_end(label, kTextChars - mark.size());
        m_sys.font.text(label + mark, kTextX, y - 2, row.data_set ? kDataSetColour : kFolderColour,
                        back);
    }

    void move_to(int cursor) {
        // Also keeps std::clamp from getting an upper bound of -1, below its lower one, which is
        // undefined.
        if (m_rows.empty()) return;
        cursor = std::clamp(cursor, 0, static_cast<int>(m_rows.size()) - 1);
        if (cursor == m_cursor) return;
        const int old_first = m_first;
        const int old = m_cursor;
        m_cursor = cursor;
        keep_cursor_shown();
        ErasedPointer hidden(m_sys.pointer);
        SavedMode saved_mode(m_sys.planes);
        m_sys.planes.set_mode(GSET);
        // A scroll changes what every row shows; otherwise only the row the bar left and the one
        // it reached need painting.
        if (m_first != old_first) {
            for (int r = 0; r < kRows; ++r) paint_row(r);
        } else {
            paint_row(old - m_first);
            paint_row(m_cursor - m_first);
        }
    }

    void choose() {
        if (m_rows.empty()) return;
        // A copy, because show() replaces m_rows while the path is being used.
        const FolderRow row = m_rows[static_cast<std::size_t>(m_cursor)];
        if (row.data_set) {
            m_chosen = row.path;
            m_done = true;
        } else {
            show(row.path);
        }
    }

    int row_at(int y) const { return m_first + (y - kRowsTop) / kRowHeight; }

    void on_event(const PollEvent& ev) {
        if (ev.bits & MOUSESIGRBUTTONPUSH) {
            m_done = true;
            return;
        }
        // The first test is needed because division rounds toward zero: y 60 would give (60 - 72)
        // / 16 = 0 and pass for the top row.
        if (ev.y < kRowsTop || row_at(ev.y) >= static_cast<int>(m_rows.size())) return;
        // The bar moves before choose() runs, as choose() takes the row under the bar.
        if (ev.bits & (MOUSESIGMOVE | MOUSESIGLBUTTONPUSH)) move_to(row_at(ev.y));
        if (ev.bits & MOUSESIGLBUTTONPUSH) choose();
        wheel_steps(ev.bits, ev.wheel, [&](int step) { move_to(m_cursor + step); });
    }

    void on_key(uint16_t code) {
        switch (code) {
            case KEY_UP:
                move_to(m_cursor - 1);
                break;
            case KEY_DOWN:
                move_to(m_cursor + 1);
                break;
            case KEY_ROLLUP:
                // ROLL UP moves the text up, so the bar goes a page of 18 rows further down the
                // list; move_to() stops it at the last row.
                move_to(m_cursor + kRows);
                break;
            case KEY_ROLLDOWN:
                move_to(m_cursor - kRows);
                break;
            case KEY_HOME:
                move_to(0);
                break;
            case KEY_HELP:
                move_to(static_cast<int>(m_rows.size()) - 1);
                break;
            case KEY_RETURN:
                choose();
                break;
            case KEY_BS:
                if (m_here != "/") show(fs::path(m_here).parent_path().string());
                break;
            case KEY_ESC:
            case KEY_ESC2:
                m_done = true;
                break;
            default:
                break;
        }
    }

    System& m_sys;
    std::string m_home, m_documents;
    std::string m_here;
    std::vector<FolderRow> m_rows;
    int m_cursor = 0;
    // Index of the row shown at the top; m_first <= m_cursor < m_first + kRows holds after
    // keep_cursor_shown().
    int m_first = 0;
    bool m_done = false;
    // Stays empty unless a data set is chosen, so giving up only has to set m_done.
    std::string m_chosen;
};

}  // namespace

std::vector<FolderRow> folder_rows(const std::string& here, const std::string& home,
                                   const std::string& documents) {
    std::vector<FolderRow> rows;
    const fs::path at(here);
    if (holds_data_file(here)) rows.push_back({". (THIS FOLDER)", here, true});
    // The parent path of "/" is "/" itself, so the comparison is what leaves out ".." at the root.
    if (at.has_parent_path() && at.parent_path() != at) {
        const std::string up = at.parent_path().string();
        rows.push_back({"..", up, holds_data_file(up)});
    }
    if (!home.empty() && home != here && is_folder(home))
        rows.push_back({"~ (HOME)", home, holds_data_file(home)});
    // Compared with the home as well, because the documents folder may be the home, which would
    // then be listed twice.
    if (!documents.empty() && documents != here && documents != home && is_folder(documents))
        rows.push_back(
            {fitted_end(documents, 40) + " (DOCUMENTS)", documents, holds_data_file(documents)});
    std::vector<FolderRow> inside;
    std::error_code ec;
    // The error codes keep this from throwing: a folder that cannot be read just adds no rows. The
    // limit counts folders kept, in the order the disk gives them, before sorting.
    for (auto it = fs::directory_iterator(at, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::directory_iterator() && inside.size() < kMaxFolders; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Kept apart from ec, so that an entry whose type cannot be read is skipped without ending
        // the loop.
        std::error_code type_ec;
        if (name.empty() || name[0] == '.' || !it->is_directory(type_ec)) continue;
        const std::string path = (at / name).string();
        inside.push_back({name, path, holds_data_file(path)});
    }
    // Compares bytes, so "Zoo" comes before "abc". Only the inner folders are sorted; the fixed
    // rows stay on top.
    std::sort(inside.begin(), inside.end(),
              [](const FolderRow& a, const FolderRow& b) { return a.label < b.label; });
    rows.insert(rows.end(), inside.begin(), inside.end());
    return rows;
}

std::string browse_for_data_set(System& sys, const std::string& start, const std::string& home,
                                const std::string& documents) {
    FolderBrowser browser(sys, home, documents);
    return browser.run(start);
}

}  // namespace korv
