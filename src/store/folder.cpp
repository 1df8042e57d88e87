#include "store/folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/text.h"
#include "store/data_folder.h"

namespace korv {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kPatternMax = 79;  // a search pattern holds 79 characters

// Wildcard match without regard to case: '*' any run of characters, '?' any one.
bool wild_match(const std::string& pattern, const std::string& text) {
    std::size_t p = 0, t = 0, star = std::string::npos, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() &&
            (pattern[p] == '?' || ascii_lower(pattern[p]) == ascii_lower(text[t]))) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = t;
        } else if (star != std::string::npos) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// Splits a file name at its last dot into name and extension (no dot: no extension).
void split_name(const std::string& file, std::string& name, std::string& ext) {
    const std::size_t dot = file.rfind('.');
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
    std::string pattern_name, pattern_ext, file_name, file_ext;
    split_name(pattern, pattern_name, pattern_ext);
    split_name(file, file_name, file_ext);
    return wild_match(pattern_name, file_name) && wild_match(pattern_ext, file_ext);
}

bool name_less(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Bytes compare unsigned, so names with bytes above 127 sort after the letters
        // whatever the signedness of char.
        const auto x = static_cast<unsigned char>(ascii_lower(a[i]));
        const auto y = static_cast<unsigned char>(ascii_lower(b[i]));
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;  // names that differ only in case keep a fixed order
}

// The folder that path names when the case of its parts is ignored (work folders written
// on the old machine are often upper case, the copied folders lower case); empty when
// there is none. A part that exists as written is taken as it is.
fs::path folder_ignoring_case(const fs::path& path) {
    fs::path found = path.root_path();
    for (const fs::path& part : path.relative_path()) {
        std::error_code ec;
        const fs::path exact = found / part;
        if (part == "." || part == ".." || fs::is_directory(exact, ec)) {
            found = exact;
            continue;
        }
        const std::string want = part.string();
        fs::path match;
        fs::directory_iterator it(found, fs::directory_options::skip_permission_denied, ec);
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            std::error_code dec;
            if (same_ignoring_case(it->path().filename().string(), want) && it->is_directory(dec)) {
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

std::string find_data_file_in(const std::string& folder, const std::string& name) {
    std::string error;
    const std::optional<DataFolder> opened = DataFolder::open(folder, error);
    return opened ? opened->find(name) : name;
}

FolderSearch search_folder(const std::string& base, const std::string& pattern_given) {
    FolderSearch result;
    // The pattern as the operator's paths give it, folders separated by "\" or "/", cut
    // to what a search pattern holds; a relative pattern is searched from base.
    std::string pattern = pattern_given;
    std::replace(pattern.begin(), pattern.end(), '\\', '/');
    if (pattern.size() > kPatternMax) pattern.resize(kPatternMax);
    const std::size_t slash = pattern.rfind('/');
    const std::string dir =
        slash == std::string::npos ? std::string() : pattern.substr(0, slash + 1);
    const std::string file_pattern =
        slash == std::string::npos ? pattern : pattern.substr(slash + 1);

    std::error_code ec;
    fs::path dir_path;
    if (dir.empty()) {
        dir_path = base.empty() ? fs::current_path(ec) : fs::path(base);
        if (ec) return result;
    } else {
        dir_path = base.empty() ? fs::path(dir) : fs::path(base) / dir;
    }
    dir_path = fs::absolute(dir_path, ec);
    if (ec) return result;
    if (!fs::is_directory(dir_path, ec)) dir_path = folder_ignoring_case(dir_path);
    if (dir_path.empty()) return result;

    fs::directory_iterator it(dir_path, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code fec;
        if (!it->is_regular_file(fec) || fec) continue;
        const std::string file = it->path().filename().string();
        if (pattern_match(file_pattern, file)) result.files.push_back(file);
    }
    std::sort(result.files.begin(), result.files.end(), name_less);
    result.folder = dir_path.string();
    return result;
}

}  // namespace korv
