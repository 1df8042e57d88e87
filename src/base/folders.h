// Making folders: the one routine that creates a folder and those above it.
#pragma once

#include <string>

namespace korv {

// Creates the folder path and those above it that are missing, each with mode (less the
// umask); true when path is a folder afterwards. false with the reason in error ("PREFIX:
// what the system said", or "PATH: not a folder").
bool make_folders(const std::string& path, std::string& error, unsigned mode = 0777);

}  // namespace korv
