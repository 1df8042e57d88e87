#include "ui/filesel.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

#include "ui/poll.h"

namespace korv {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kStringMax = 255;  // strings passed by value hold 255 characters
constexpr std::size_t kPatternMax = 79;  // a search pattern holds 79 characters
constexpr int kRows = 16;

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// Wildcard match without regard to case: '*' any run of characters, '?' any one.
bool wild_match(const std::string& pat, const std::string& text) {
    std::size_t p = 0, t = 0, star = std::string::npos, mark = 0;
    while (t < text.size()) {
        if (p < pat.size() && (pat[p] == '?' || lower(pat[p]) == lower(text[t]))) {
            ++p;
            ++t;
        } else if (p < pat.size() && pat[p] == '*') {
            star = p++;
            mark = t;
        } else if (star != std::string::npos) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == '*') ++p;
    return p == pat.size();
}

// Splits a file name at its last dot into name and extension (no dot: no extension).
void split_name(const std::string& file, std::string& name, std::string& ext) {
    std::size_t dot = file.rfind('.');
    if (dot == std::string::npos) {
        name = file;
        ext.clear();
    } else {
        name = file.substr(0, dot);
        ext = file.substr(dot + 1);
    }
}

// The name and the extension are matched separately, as the old directory search did.
bool pattern_match(const std::string& pattern, const std::string& file) {
    std::string pname, pext, fname, fext;
    split_name(pattern, pname, pext);
    split_name(file, fname, fext);
    return wild_match(pname, fname) && wild_match(pext, fext);
}

bool name_less(const std::string& a, const std::string& b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Bytes compare unsigned, so names with bytes above 127 sort after the letters
        // whatever the signedness of char.
        auto x = static_cast<unsigned char>(lower(a[i]));
        auto y = static_cast<unsigned char>(lower(b[i]));
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;  // names that differ only in case keep a fixed order
}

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

namespace {
// The folder that path names when the case of its parts is ignored (work folders written
// on the old machine are often upper case, the copied folders lower case); empty when
// there is none. A part that exists as written is taken as it is.
fs::path folder_ignoring_case(const fs::path& path) {
    fs::path found = path.root_path();
    for (const fs::path& part : path.relative_path()) {
        std::error_code ec;
        fs::path exact = found / part;
        if (part == "." || part == ".." || fs::is_directory(exact, ec)) {
            found = exact;
            continue;
        }
        const std::string want = part.string();
        fs::path match;
        fs::directory_iterator it(found, fs::directory_options::skip_permission_denied, ec);
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            const std::string have = it->path().filename().string();
            if (have.size() != want.size()) continue;
            bool same = true;
            for (std::size_t i = 0; i < have.size() && same; ++i) {
                same = std::tolower(static_cast<unsigned char>(have[i])) ==
                       std::tolower(static_cast<unsigned char>(want[i]));
            }
            std::error_code dec;
            if (same && it->is_directory(dec)) {
                match = it->path();
                break;
            }
        }
        if (match.empty()) return {};
        found = match;
    }
    return found;
}
}  // namespace

void FileSelector::FILEFIND() {
    FILECTR = 0;
    m_dir.clear();
    // The pattern as the operator's paths give it, folders separated by "\" or "/", cut
    // to what a search pattern holds; a relative pattern is searched from the current
    // folder.
    std::string pattern = m_phead + "*." + m_ext;
    std::replace(pattern.begin(), pattern.end(), '\\', '/');
    if (pattern.size() > kPatternMax) pattern.resize(kPatternMax);
    std::size_t slash = pattern.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : pattern.substr(0, slash + 1);
    std::string file_pattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);

    std::error_code ec;
    fs::path dir_path = dir.empty() ? fs::current_path(ec) : fs::path(dir);
    if (ec) return;
    dir_path = fs::absolute(dir_path, ec);
    if (ec) return;
    if (!fs::is_directory(dir_path, ec)) dir_path = folder_ignoring_case(dir_path);
    if (dir_path.empty()) return;

    std::vector<std::string> found;
    fs::directory_iterator it(dir_path, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code fec;
        if (!it->is_regular_file(fec) || fec) continue;
        std::string file = it->path().filename().string();
        std::string name, ext;
        split_name(file, name, ext);
        if (name.empty()) continue;  // a row without a name could not be told from an empty one
        if (pattern_match(file_pattern, file)) found.push_back(file);
    }
    std::sort(found.begin(), found.end(), name_less);
    m_dir = dir_path.string();
    for (const std::string& file : found) {
        if (FILECTR >= FILEMAX) break;
        std::string name, ext;
        split_name(file, name, ext);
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
