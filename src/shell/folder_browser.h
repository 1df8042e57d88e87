// "Open a data set": a browser of folders in the program's own style, over the working
// screen. It lists the folder above (".."), the home and the documents folder, then the
// folders inside the one shown; a folder that holds a data set is marked, and choosing it
// opens it, while choosing any other folder shows what is inside. Hidden folders are left
// out.
#pragma once

#include <string>
#include <vector>

#include "shell/system.h"

namespace korv {

// One row of the browser.
struct FolderRow {
    std::string label;  // as shown (UTF-8; the screen shows stand-ins where it must)
    std::string path;   // absolute
    bool data_set = false;
};

// The rows for folder `here` (absolute): the folder itself when it holds a data set; "..",
// unless it is the root; the home and the
// documents folder, when they are folders other than `here`; the folders inside `here`,
// sorted by name, hidden ones (a name starting with '.') left out, at most kMaxFolders.
constexpr std::size_t kMaxFolders = 500;
std::vector<FolderRow> folder_rows(const std::string& here, const std::string& home,
                                   const std::string& documents);

// The browser, starting in folder `start`. Cursor keys, Home, End, ROLL UP and DOWN move
// the bar; RETURN or a click on a row chooses it, BS goes up a folder, ESC or the right
// button gives up. The folder of the data set chosen, or "" when given up. The screen under
// the browser is the working screen, drawn again when it closes.
std::string browse_for_data_set(System& sys, const std::string& start, const std::string& home,
                                const std::string& documents);

}  // namespace korv
