#include "ui/filesel.h"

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
    if (i < 0 || i >= FILECTR) return {};
    return m_real[static_cast<std::size_t>(i)];
}

std::string FileSelector::real_path(int i) const {
    if (i < 0 || i >= FILECTR) return {};
    return (fs::path(m_dir) / m_real[static_cast<std::size_t>(i)]).string();
}

std::string FileSelector::row_name(int i) const {
    if (i < 0 || i >= FILECTR) return " ";
    return FNAM[static_cast<std::size_t>(i)];
}

void FileSelector::FILEFIND() {
    FILECTR = 0;
    const FolderSearch found = search_folder(m_phead + "*." + m_ext);
    m_dir = found.folder;
    for (const std::string& file : found.files) {
        if (FILECTR >= FILEMAX) break;
        // Listed without the extension; a row without a name could not be told from an
        // empty one.
        std::string name = file.substr(0, file.rfind('.'));
        if (name.empty()) continue;
        if (name.size() > NAMEMAX) name.resize(NAMEMAX);
        FNAM[static_cast<std::size_t>(FILECTR)] = name;
        m_real[static_cast<std::size_t>(FILECTR)] = file;
        ++FILECTR;
    }
}

void FileSelector::limit_pointer_to_rows(int TX, int TY, int EX, int EY) {
    m_pointer.MOUSESETAREAX(TX * 16, EX * 16);
    m_pointer.MOUSESETAREAY(TY * 16, EY * 16);
}

void FileSelector::pointer_to_row(int X, int Y_, int O) {
    m_pointer.MOUSESETCURPOS(X * 16 + O, Y_ * 16 + O);
}

void FileSelector::DISPFILEPLATE(int CODE, int COLOR, const std::string& TEXT) {
    // A row of the list is drawn as every list's name cell is.
    m_plates.DISPPARTPLATE(CODE, COLOR, TEXT);
}

void FileSelector::FILELIST() {
    m_icons.FRAMEFILL(m_til);
    m_icons.DISPPLATE(m_top);
    int count = 0;
    for (int i = 0; i < kRows; ++i) {
        if (K + i < FILECTR) {
            DISPFILEPLATE(m_top + i + 1, -1, FNAM[static_cast<std::size_t>(K + i)]);
            ++count;
        } else {
            DISPFILEPLATE(m_top + i + 1, -1, " ");
        }
    }
    SMAX = count + 1;
}

void FileSelector::FILEBAR(int A, int B) {
    DISPFILEPLATE(m_top + A, -1, row_name(K + A - 1));
    DISPFILEPLATE(m_top + B, GLRED, row_name(K + B - 1));
}

void FileSelector::EXECCURSOR() {
    Y = OY;  // the row under the bar, whatever a pending move said
    int i = K + Y - 1;
    RES = 0;
    *m_resname = row_name(i);
    m_chosen = (i >= 0 && i < FILECTR) ? i : -1;
    ESCAPE = true;
}

void FileSelector::end_jump() {
    FILELIST();
    FILEBAR(OY, Y);
    OY = Y;
    pointer_to_row(0, Y, 4);
}

void FileSelector::TOPCURSOL() {
    top();
    end_jump();
}

void FileSelector::LASTCURSOL() {
    last(FILECTR);
    end_jump();
}

void FileSelector::ROLLUPCURSOL() {
    if (!can_page_forward(FILECTR)) return;  // the bar is on the last name
    page_forward(FILECTR);
    end_jump();
}

void FileSelector::ROLLDOWNCURSOL() {
    if (!can_page_back()) return;  // the bar is on the first name
    page_back();
    end_jump();
}

void FileSelector::MOVECURSOR() {
    move(
        FILECTR, SMAX - 1,
        [&](int) {
            FILELIST();
            FILEBAR(OY, Y);
        },
        [&] { FILEBAR(OY, Y); }, [&] { pointer_to_row(0, Y, 4); });
}

int16_t FileSelector::FILESELECT(std::string PHEAD, std::string EXT, std::string& RESNAME, int TOP,
                                 int TIL) {
    Pointer& m = m_pointer;
    if (PHEAD.size() > kStringMax) PHEAD.resize(kStringMax);
    if (EXT.size() > kStringMax) EXT.resize(kStringMax);
    m_phead = PHEAD;
    m_ext = EXT;
    m_top = TOP;
    m_til = TIL;
    m_resname = &RESNAME;
    m_chosen = -1;
    RES = -1;
    FILEFIND();
    if (FILECTR == 0) {
        RESNAME.clear();
        return -1;
    }

    run_list();
    m.clear_event();
    m_resname = nullptr;
    return RES;
}

void FileSelector::cursor_key(int step) {
    Y += step;
    MOVECURSOR();
    pointer_to_row(0, Y, 5);
}

void FileSelector::run_list() {
    Pointer& m = m_pointer;
    SavedPointer saved_pointer(m);
    m.MOUSEOFF();  // hidden while the list is open: it works as a slider
    const ICONREC& frame = m_icons.icon(m_til);
    m_planes.GPUSH(frame.TX, frame.TY, frame.EX, frame.EY);
    YMAX = kRows;
    top();
    OY = 1;
    FILELIST();
    FILEBAR(1, 1);
    limit_pointer_to_rows(0, 0, 0, SMAX);
    pointer_to_row(0, Y, 4);

    auto cancel = [&]() {
        *m_resname = std::string(1, '\x1B');
        RES = 0;
        m_chosen = -1;
        ESCAPE = true;
    };

    m.clear_event();
    ESCAPE = false;
    poll_until(
        m_pointer, m_keys, [&] { return ESCAPE; },
        [&](const PollEvent& ev) {
            if (ev.bits & MOUSESIGMOVE) {
                Y = ev.y / 16;
                MOVECURSOR();
            }
            wheel_steps(ev.bits, ev.wheel, [&](int step) { cursor_key(step); });
            if (ev.bits & MOUSESIGLBUTTONPUSH) EXECCURSOR();
            if (ev.bits & MOUSESIGRBUTTONPUSH) cancel();  // wins over a left press
        },
        [&](uint16_t code) {
            switch (code) {
                case KEY_RETURN:
                    EXECCURSOR();
                    break;
                case KEY_ESC:
                    cancel();
                    break;
                case KEY_UP:
                    cursor_key(-1);
                    break;
                case KEY_DOWN:
                    cursor_key(1);
                    break;
                case 'T':
                case 't':
                    TOPCURSOL();
                    break;
                case 'L':
                case 'l':
                    LASTCURSOL();
                    break;
                case KEY_ROLLUP:
                    ROLLUPCURSOL();
                    break;
                case KEY_ROLLDOWN:
                    ROLLDOWNCURSOL();
                    break;
                default:
                    break;
            }
        });

    m_planes.GPOP();
}

}  // namespace korv
