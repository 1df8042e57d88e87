#include "ui/dialogs.h"

namespace korv {

void show_message(Pointer& pointer, PointerPlacement& placement, Frames& frames,
                  const std::string& text, int frame, int colour) {
    SavedPointer saved_pointer(pointer);
    placement.MOUSESETON(frame + 1);
    frames.WAITFRAME(frame, text, colour);
}

int16_t ask_question(Pointer& pointer, PointerPlacement& placement, Frames& frames,
                     const std::string& text, int button) {
    SavedPointer saved_pointer(pointer);
    placement.MOUSESETON(button);
    return frames.ANSERFRAME(icon::QUESTION_FRAME, text, 15);
}

}  // namespace korv
