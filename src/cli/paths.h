// Folders and files of the command line: the data folder a command works in (the loaders
// read the current folder, so a command enters it and goes back afterwards) and paths as
// the operator sees them. Files are read only through the store's careful reader.
#pragma once

#include <string>

#include "base/folders.h"
#include "base/text.h"

namespace korv {

// Enters a folder for as long as it lives, then goes back to the folder it was started
// in. Commands run one after the other in one process (the tests do), so the current
// folder is always restored.
class FolderVisit {
  public:
    FolderVisit();
    ~FolderVisit();
    FolderVisit(const FolderVisit&) = delete;
    FolderVisit& operator=(const FolderVisit&) = delete;

    // Makes dir the current folder; false with the reason in error when it cannot.
    bool enter(const std::string& dir, std::string& error);

  private:
    int m_home = -1;  // the folder before, held open
};

// True when path names one of the data files of folder dir: the same file, or a file of
// dir whose name differs from a data file's only in case (the editor would read it).
bool names_a_data_file(const std::string& path, const std::string& dir);

}  // namespace korv
