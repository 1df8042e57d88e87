// Folders and paths: the one routine that creates a folder and those above it, and paths
// as the operator sees them.
#pragma once

#include <string>

namespace korv {

// Creates the folder path and those above it that are missing, each with mode (less the
// umask); true when path is a folder afterwards. false with the reason in error ("PREFIX:
// what the system said", or "PATH: not a folder").
bool make_folders(const std::string& path, std::string& error, unsigned mode = 0777);

// The absolute form of path (relative to the current folder), with "." and ".." steps and
// doubled separators taken out; symbolic links are kept as they are.
std::string absolute_path(const std::string& path);
// True when a file (or folder) of that name exists.
bool path_exists(const std::string& path);
bool is_folder(const std::string& path);

}  // namespace korv
