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

void FileSelector::find_files() {
    name_count = 0;
    m_dir.clear();
    // The pattern as the operator's paths give it, folders separated by "\" or "/", cut
    // to what a search pattern holds; a relative pattern is searched from the current
    // folder.
    std::string pattern = m_folder + "*." + m_extension;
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
        if (name_count >= kMaxFiles) break;
        std::string name, ext;
        split_name(file, name, ext);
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
