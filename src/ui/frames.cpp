/*
 * Pop-ups are painted over the current screen from an icon entry and then taken away again. Each
 * one starts in frame_body, which saves the area under the frame, fills it and returns the offset
 * that centres a line of text; restore_rect later puts the saved area back. open_notice leaves its
 * area saved, so close_notice has to follow it. wait_message and ask run the shared poll loop
 * until a handler sets done, while ask_name hands the typing to edit_line, which watches the
 * keyboard and the right button itself.
 */
#include "ui/frames.h"

#include <array>

#include "ui/poll.h"

namespace korv {

namespace {
// Size of the key and value arrays in ask. A question entry whose OPT2 is larger gets only its
// first 8 buttons drawn and answered.
constexpr int kMaxButtons = 8;
// Only the 26 ASCII letters change, as 'a' (97) to 'A' (65); digits, control codes and bytes above
// 127 come back as they are.
uint8_t upper(uint8_t c) {
    return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c;
}
}  // namespace

Frames::Frames(Planes& planes, Font& font, Pointer& pointer, Keyboard& keys, IconTable& icons)
    : m_planes(planes), m_font(font), m_pointer(pointer), m_keys(keys), m_icons(icons) {
    // edit_line tests for ESC by itself, so a character set without 27 can still be cancelled.
    name_characters.set(27);
    for (int c = '0'; c <= '9'; ++c) name_characters.set(static_cast<std::size_t>(c));
    for (int c = 'A'; c <= 'Z'; ++c) name_characters.set(static_cast<std::size_t>(c));
    for (int c = 'a'; c <= 'z'; ++c) name_characters.set(static_cast<std::size_t>(c));
}

const std::string& Frames::escape_text() {
    static const std::string esc(1, '\x1B');
    return esc;
}

// The result is the distance from TY at which a 16-pixel text line sits in the middle: a frame
// from y = 100 to y = 148 gives (48 - 16) / 2 = 16. Only the area is saved here, so callers must
// hide the pointer before calling.
int Frames::frame_body(int code, int extra_right) {
    const ICONREC& r = m_icons.icon(code);
    // This has to come before the fill, or restore_rect would bring back the frame instead of the
    // screen under it.
    m_planes.save_rect(r.TX, r.TY, r.EX + extra_right, r.EY);
    m_planes.fill_box(r.TX, r.TY, r.EX, r.EY, r.BCL);
    // OPT1 counts the nested outlines. With 2, they run 1 and 2 pixels inside the edge, and the
    // outermost pixel keeps the fill colour.
    for (int i = 1; i <= r.OPT1; ++i) m_planes.box(r.TX + i, r.TY + i, r.EX - i, r.EY - i, r.FCL);
    return (r.EY - r.TY - 16) / 2;
}

void Frames::open_notice(int code, const std::string& message) {
    SavedPointer saved_pointer(m_pointer);
    const ICONREC& r = m_icons.icon(code);
    ErasedPointer hidden(m_pointer);
    int ny = frame_body(code, 0);
    m_font.text(message, r.TX + 100, r.TY + ny, r.FCL, r.BCL);
}

void Frames::close_notice() {
    ErasedPointer hidden(m_pointer);
    m_planes.restore_rect();
}

void Frames::wait_message(int code, const std::string& message, int colour) {
    SavedMode saved_mode(m_planes);
    m_planes.set_mode(GSET);
    const ICONREC& r = m_icons.icon(code);
    {
        // This scope ends the hide before draw_entry makes one of its own, because a hide inside
        // another loses the visibility it remembered.
        ErasedPointer hidden(m_pointer);
        int ny = frame_body(code, 0);
        if (colour == -1) colour = r.FCL;
        m_font.text(message, r.TX + 100, r.TY + ny, colour, r.BCL);
    }
    // Only the frame's rectangle was saved, so the button entry has to lie inside it to disappear
    // with the frame.
    m_icons.draw_entry(code + 1);
    {
        ShownPointer shown(m_pointer);
        // An event left over from before the frame opened must not close it at once.
        m_pointer.clear_event();
        bool done = false;
        poll_until(
            m_pointer, m_keys, [&] { return done; },
            [&](const PollEvent& ev) {
                // A click anywhere inside the frame closes it, not only on the button.
                const bool inside = m_icons.entry_at(ev.x, ev.y, code, code) == code;
                if ((ev.bits & (MOUSESIGLBUTTONPUSH | MOUSESIGRBUTTONPUSH)) && inside) done = true;
            },
            [&](uint16_t) { done = true; });
    }
    ErasedPointer hidden(m_pointer);
    m_planes.restore_rect();
}

// Each button gives two things, gathered while it is drawn: the first character of its caption as
// its key, and its OPT2 as the answer. The poll loop looks up a click or a key in these arrays,
// and result stays -1 unless a button is found.
int16_t Frames::ask(int frame, const std::string& message, int colour) {
    IconTable& icons = m_icons;
    // The buttons hide the pointer inside the outer hide, which loses its memo; the
    // visibility found at the call is put back explicitly at the end.
    const bool shown_at_call = m_pointer.cursor_shown;
    int16_t result = -1;
    {
        SavedMode saved_mode(m_planes);
        m_planes.set_mode(GSET);
        const ICONREC& r = icons.icon(frame);
        const int n = r.OPT2 > kMaxButtons ? kMaxButtons : r.OPT2;
        std::array<uint8_t, kMaxButtons> keys{};
        std::array<int16_t, kMaxButtons> values{};
        {
            ErasedPointer hidden(m_pointer);
            int ny = frame_body(frame, 0);
            if (colour == -1) colour = r.FCL;
            m_font.text(message, r.TX + 100, r.TY + ny, colour, r.BCL);
            for (int i = 1; i <= n; ++i) {
                icons.draw_entry(frame + i);
                const ICONREC& b = icons.icon(frame + i);
                // Typed letters are raised to upper case before the comparison, so a caption has
                // to start with a capital or a character without case: "YES" answers to both y and
                // Y.
                keys[static_cast<std::size_t>(i - 1)] =
                    b.MSG.empty() ? 0 : static_cast<uint8_t>(b.MSG[0]);
                values[static_cast<std::size_t>(i - 1)] = b.OPT2;
            }
        }
        {
            ShownPointer shown(m_pointer);
            m_pointer.clear_event();
            bool done = false;
            poll_until(
                m_pointer, m_keys, [&] { return done; },
                [&](const PollEvent& ev) {
                    if ((ev.bits & MOUSESIGLBUTTONPUSH) && n > 0) {
                        const int r = icons.entry_at(ev.x, ev.y, frame + 1, frame + n);
                        if (r > -1) {
                            // entry_at returns an entry number, which becomes an array index here:
                            // with frame 40, a click on entry 42 gives index 1, the second button.
                            result = values[static_cast<std::size_t>(r - (frame + 1))];
                            done = true;
                        }
                    }
                    // Cancel; an answer given in the same event counts.
                    if (ev.bits & MOUSESIGRBUTTONPUSH) done = true;
                },
                [&](uint16_t code) {
                    if ((code & 0xFF00) != 0) return;  // keys without a character: ignored
                    if (code == KEY_ESC) {
                        done = true;
                        return;
                    }
                    const uint8_t c = upper(static_cast<uint8_t>(code));
                    // The search stops at the first match, so of two captions with the same first
                    // letter the lower-numbered button answers. A key that matches none leaves the
                    // question open.
                    for (int i = 0; i < n && !done; ++i) {
                        if (keys[static_cast<std::size_t>(i)] == c) {
                            result = values[static_cast<std::size_t>(i)];
                            done = true;
                        }
                    }
                });
        }
        ErasedPointer hidden(m_pointer);
        m_planes.restore_rect();
    }
    if (shown_at_call) {
        m_pointer.show();
    } else {
        m_pointer.hide();
    }
    return result;
}

// message works both ways: on entry it is the text to show, on return it is what was typed. It
// must therefore be measured and drawn before edit_line clears it.
bool Frames::ask_name(int code, std::string& message) {
    bool confirmed = false;
    ErasedPointer hidden(m_pointer);
    const ICONREC& r = m_icons.icon(code);
    // The saved area reaches 10 pixels right of the frame.
    int ny = frame_body(code, 10);
    // Centres the text at 8 pixels a character: 10 characters in a frame 200 wide start at (200 -
    // 80) / 2 = 60. The prompt mark and the entry field line up with this start.
    int nx = (r.EX - r.TX - 8 * static_cast<int>(message.size())) / 2;
    m_font.text(message, r.TX + nx, r.TY + ny - 18, r.FCL, r.BCL);
    m_font.text(prompt_mark, r.TX + nx, r.TY + ny + 8, r.FCL, r.BCL);
    // The field starts 16 pixels after the prompt mark's left edge, and its 19 characters take 152
    // pixels.
    confirmed = edit_line(message, 19, code, nx + 16, ny + 8, name_characters);
    m_planes.restore_rect();
    return confirmed;
}

// The outer loop handles one accepted key a turn, and the inner one spins until such a key or the
// right button arrives. Cancelling returns at once with the ESC text in s; RETURN leaves through
// the end of the outer loop.
bool Frames::edit_line(std::string& s, int max_length, int code, int nx, int ny,
                       const std::bitset<256>& term) {
    const ICONREC& r = m_icons.icon(code);
    // The result is a string of at most 255 characters.
    if (max_length > 255) max_length = 255;
    if (max_length < 0) max_length = 0;
    const int fx = r.TX + nx, fy = r.TY + ny;
    auto redraw = [&]() {
        // The whole field is cleared each time, so a character removed with BS does not stay on
        // the screen behind the shorter text.
        m_planes.fill_box(fx, fy, fx + 8 * max_length, fy + 16, r.BCL);
        m_font.text(s, fx, fy, r.FCL, r.BCL);
    };
    s.clear();
    // The position, counted from 1, where the next character goes. At each redraw in the loop s
    // holds counter - 1 characters: after "AB" it is 3.
    int counter = 1;
    m_pointer.clear_event();
    redraw();
    for (;;) {
        uint8_t c = 0;
        for (;;) {
            c = 0;
            // The right button is turned into ESC, so both ways of cancelling share the path
            // below.
            if (m_pointer.event_bits & MOUSESIGRBUTTONPUSH) {
                c = KEY_ESC;
                m_pointer.clear_event();
            }
            if (m_keys.console_key_pressed()) {
                c = m_keys.console_read_key();
                if (c == 0) {
                    // A key without a character: its key code follows. Only the 1Bh key
                    // means anything here (it cancels, like ESC); the others (cursor keys,
                    // ROLL UP/DOWN, INS, DEL) would otherwise type the digit or letter
                    // that shares their code into the name.
                    c = m_keys.console_read_key() == keycode::ESC_NOCHAR ? KEY_ESC : 0;
                }
            }
            if ((c != 0 && term.test(c)) || c == KEY_CTRL_E || c == KEY_BS || c == KEY_RETURN ||
                c == KEY_ESC) {
                break;
            }
        }
        if (c == KEY_ESC) {
            s = escape_text();
            return false;
        }
        if (c == KEY_BS) {
            // On an empty field BS changes nothing, which keeps the length given to resize from
            // going below zero.
            if (counter > 1) --counter;
        } else if (c != KEY_RETURN) {
            // A full field ignores further characters: with max_length 19, counter stops at 20.
            if (counter <= max_length) {
                s.resize(static_cast<std::size_t>(counter - 1));
                s.push_back(static_cast<char>(upper(c)));
                ++counter;
            }
        }
        // This is where BS takes effect: "AB" with counter lowered from 3 to 2 is cut to "A".
        s.resize(static_cast<std::size_t>(counter - 1));
        redraw();
        m_keys.delay_ms(100);
        // RETURN on an empty field also confirms, so callers can get true together with an empty
        // string.
        if (c == KEY_RETURN) break;
    }
    // Keys struck while the line was being finished must not reach the next screen as commands.
    m_keys.drop_typed_ahead();
    return true;
}

}  // namespace korv
