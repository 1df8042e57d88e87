// System file tezo.sys and the paths taken from it.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace korv {

class TextReader;
struct LoadProblem;

constexpr std::size_t PARADATA_MAX = 20;  // characters kept of a line
constexpr std::size_t PATH_USED = 15;     // characters of a path taken from a line
constexpr std::size_t PATHSTR_MAX = 79;

// COMLIB
class SystemFile {
  public:
    // The first ten lines as read; element k is line k + 1.
    std::array<std::string, 10> PARADATA;
    std::string BOARDPATH;  // line 2, not used by this system
    std::string WORKPATH;   // line 3: where error lists are read; the text as read
    std::string NETPATH;    // line 4, not used by this system

    // The loader's work on a file already opened (also used by tests and fuzzing). Lines
    // the file lacks are empty.
    bool sys_load_from(TextReader& in);
    // The three paths from lines 2, 3 and 4.
    void take_paths();  // SYSDECOMP
    // At most 15 characters of line from its first character that is not a blank or TAB,
    // without the blanks and TABs they end in.
    static std::string path_of_line(const std::string& line);  // SYMCONV

    // A path of the system file as a path of this machine: a backslash is the folder
    // separator of the old machine.
    static std::string host_path(const std::string& path);
};

}  // namespace korv
