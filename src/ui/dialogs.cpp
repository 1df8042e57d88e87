/*
 * Wraps the frame pop-ups for messages, questions and typed names. The message and the question
 * save the pointer, move it to a button and wait for the answer; the saved state comes back as the
 * function returns. The name check builds on the prompt and reports a refusal through the message.
 */
#include "ui/dialogs.h"

#include "base/text.h"
#include "ui/keyboard.h"
#include "ui/messages.h"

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

std::optional<std::string> prompt_line(Frames& frames, const std::string& prompt) {
    // The same string carries the prompt in and the typed text out.
    std::string text = prompt;
    if (!frames.ask_name(icon::NAME_PROMPT, text)) return std::nullopt;
    return text;
}

std::optional<std::string> ask_free_name(Pointer& pointer, PointerPlacement& placement,
                                         Frames& frames, const std::string& prompt,
                                         std::size_t longest,
                                         const std::function<bool(const std::string&)>& taken) {
    std::optional<std::string> name = prompt_line(frames, prompt);
    if (!name) return std::nullopt;
    if (read_whole_number(*name)) {
        show_message(pointer, placement, frames, message_text::kSymbolNumber);
        return std::nullopt;
    }
    // The cut comes before the check for use: with a limit of 4, ABCDE is tested as ABCD, the name
    // that would be returned.
    if (name->size() > longest) name->resize(longest);
    if (taken(*name)) {
        show_message(pointer, placement, frames, message_text::kRedefinition);
        return std::nullopt;
    }
    return name;
}

}  // namespace korv
