// The editor in the real window, built as a module of its own (korvlib-editor.so, with
// SDL and CUPS) that the thin main loads only when it starts the editor.
#pragma once

namespace korv {
struct Command;
}

extern "C" {
// Runs the editor on the command line's data folder; folder_named: the command line named
// one (a start from the desktop menu names none). Returns the exit status.
int korv_editor_main(const korv::Command* cmd, int folder_named);
}

namespace korv {
using EditorMain = decltype(&korv_editor_main);
constexpr const char* kEditorModule = "korvlib-editor.so";
constexpr const char* kEditorEntry = "korv_editor_main";
}  // namespace korv
