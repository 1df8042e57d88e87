#include "store/system_file.h"

#include <new>

#include "base/text.h"
#include "store/load_problem.h"
#include "store/textfile.h"

namespace korv {

std::string SystemFile::path_of_line(const std::string& line) {
    const std::size_t from = static_cast<std::size_t>(first_non_blank(line) - 1);
    if (from >= line.size()) return std::string();
    std::string path = line.substr(from, PATH_USED);
    // Fixed-width lines of the old machine are padded with blanks; no file or folder name
    // ended in one there, so the padding is no part of the path.
    const std::size_t last = path.find_last_not_of(" \t");
    path.resize(last == std::string::npos ? 0 : last + 1);
    return path;
}

void SystemFile::take_paths() {
    BOARDPATH = path_of_line(PARADATA[1]);
    WORKPATH = path_of_line(PARADATA[2]);
    NETPATH = path_of_line(PARADATA[3]);
}

bool SystemFile::sys_load_from(TextReader& in) {
    // Lines the file lacks are empty, as the old text files read them.
    for (std::string& line : PARADATA) line = in.read_line(PARADATA_MAX);
    take_paths();
    return true;
}

std::string SystemFile::host_path(const std::string& path) {
    std::string out = path;
    for (char& c : out) {
        if (c == '\\') c = '/';
    }
    return out;
}

}  // namespace korv
