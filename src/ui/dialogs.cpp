/*
 * Both pop-ups block inside Frames while the SavedPointer guard lives, so the guard must be built
 * before pointer_on_entry moves the pointer and is undone only once the wait is over.
 */
#include "ui/dialogs.h"

namespace korv {

void show_message(Pointer& pointer, PointerPlacement& placement, Frames& frames,
                  const std::string& text, int frame, int colour) {
    SavedPointer saved_pointer(pointer);
    placement.pointer_on_entry(frame + 1);
    frames.wait_message(frame, text, colour);
}

int16_t ask_question(Pointer& pointer, PointerPlacement& placement, Frames& frames,
                     const std::string& text, int button) {
    SavedPointer saved_pointer(pointer);
    placement.pointer_on_entry(button);
    return frames.ask(icon::QUESTION_FRAME, text, 15);
}

}  // namespace korv
