/*
 * Loads the system file: SYSLOAD opens it and hands the reader to sys_load_from, which fills
 * PARADATA line by line and then has SYSDECOMP cut three paths out of elements 1 to 3.
 */
#include "store/comlib.h"

#include "shell/system.h"
#include "store/filelib.h"
#include "base/text.h"

namespace korv {

namespace {
constexpr const char* kSystemFile = "tezo.sys";
}

std::string COMLIB::SYMCONV(const std::string& S) {
    const std::size_t from = static_cast<std::size_t>(SKPSPC(S) - 1);
    // SKPSPC counts positions from 1, hence the subtraction. A start beyond the end would make
    // substr throw, so a line with nothing left gives an empty path.
    if (from >= S.size()) return std::string();
    return S.substr(from, PATH_USED);
}

void COMLIB::SYSDECOMP() {
    BOARDPATH = SYMCONV(PARADATA[1]);
    WORKPATH = SYMCONV(PARADATA[2]);
    NETPATH = SYMCONV(PARADATA[3]);
}

bool COMLIB::sys_load_from(TextReader& in) {
    // Lines the file lacks are empty, as the old text files read them.
    for (std::string& line : PARADATA) line = in.read_line(PARADATA_MAX);
    SYSDECOMP();
    return true;
}

bool COMLIB::SYSLOAD() {
    FILELIB& f = m_sys.filelib;
    if (!f.OPENREAD(find_data_file(kSystemFile))) {
        f.FILERROR();
        return false;
    }
    bool ok = sys_load_from(f.SOURCE());
    f.close_read();
    return ok;
}

std::string COMLIB::host_path(const std::string& path) {
    std::string out = path;
    for (char& c : out) {
        if (c == '\\') c = '/';
    }
    return out;
}

}  // namespace korv
