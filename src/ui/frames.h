// Message frames, questions and the name prompt: pop-ups drawn over the current screen
// from an icon entry, removed again without a trace.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>

#include "gfx/font.h"
#include "gfx/planes.h"
#include "ui/icon_table.h"
#include "ui/keyboard.h"
#include "ui/pointer.h"

namespace korv {

// WEMSCREN (message frames, questions and the name prompt).
class Frames {
  public:
    Frames(Planes& planes, Font& font, Pointer& pointer, Keyboard& keys, IconTable& icons);

    // Characters the name prompt accepts: ESC, 0-9, A-Z, a-z.
    std::bitset<256> name_characters;  // CTERM
    std::string prompt_mark = ">";     // prompt mark of the name prompt (PRMT)

    // A frame with a message that stays up until close_notice.
    void open_notice(int code, const std::string& message);  // OPENFRAME
    // Removes the frame open_notice put up.
    void close_notice();  // CLOSEFRAME
    // A message with one button (entry CODE + 1); waits for a key or a click inside the
    // frame. CL = -1 draws the text in the entry's FCL.
    void wait_message(int code, const std::string& message, int colour);  // WAITFRAME
    // A question with the buttons CODE + 1 .. CODE + OPT2; the OPT2 of the chosen button,
    // -1 when cancelled (ESC, right button).
    int16_t ask(int code, const std::string& message, int colour);  // ANSERFRAME
    // A prompt with a one-line entry: true when confirmed with RETURN (MESSAGE holds the
    // text), false when cancelled (MESSAGE is then the single character 27).
    bool ask_name(int code, std::string& message);  // NAMEINFRAME
    // The line editor of the prompt: field at (TX + NX, TY + NY) of entry CODE, at most
    // MAX_LENGTH characters of TERM (and Ctrl+E, BS, RETURN, ESC). True when confirmed.
    bool edit_line(std::string& s, int max_length, int code, int nx, int ny,  // ALPHABETGXY
                   const std::bitset<256>& term);

    // Text of a cancelled prompt.
    static const std::string& escape_text();

  private:
    // Steps shared by all frames: save (with extra_right pixels more on the right), fill,
    // outlines; returns NY.
    int frame_body(int code, int extra_right);
    Planes& m_planes;
    Font& m_font;
    Pointer& m_pointer;
    Keyboard& m_keys;
    IconTable& m_icons;
};

}  // namespace korv
