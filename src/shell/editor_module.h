// The editor in the real window, built as a run-time module of its own (korvlib-editor.so,
// with SDL and CUPS) that the program loads only when it starts the editor. This header is
// all the program knows of it: the entry's name and type.
#pragma once

extern "C" {
// Runs the editor on the data folder dir (as the command line gave it: a folder, or a data
// file standing for its folder); folder_named: the command line named one (a start from
// the desktop menu names none). Returns the exit status.
int korv_editor_main(const char* dir, int folder_named);
}

namespace korv {
using EditorMain = decltype(&korv_editor_main);
constexpr const char* kEditorModule = "korvlib-editor.so";
constexpr const char* kEditorEntry = "korv_editor_main";
}  // namespace korv
