#include "ui/frames.h"

#include <array>

#include "ui/poll.h"

namespace korv {

namespace {
constexpr int kMaxButtons = 8;
uint8_t upper(uint8_t c) {
    return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c;
}
}  // namespace

Frames::Frames(Planes& planes, Font& font, Pointer& pointer, Keyboard& keys, IconTable& icons)
    : m_planes(planes), m_font(font), m_pointer(pointer), m_keys(keys), m_icons(icons) {
    name_characters.set(27);
    for (int c = '0'; c <= '9'; ++c) name_characters.set(static_cast<std::size_t>(c));
    for (int c = 'A'; c <= 'Z'; ++c) name_characters.set(static_cast<std::size_t>(c));
    for (int c = 'a'; c <= 'z'; ++c) name_characters.set(static_cast<std::size_t>(c));
}

const std::string& Frames::escape_text() {
    static const std::string esc(1, '\x1B');
    return esc;
}

int Frames::frame_body(int CODE, int extra_right) {
    const ICONREC& r = m_icons.icon(CODE);
    Planes& g = m_planes;
    g.save_rect(r.TX, r.TY, r.EX + extra_right, r.EY);
    g.fill_box(r.TX, r.TY, r.EX, r.EY, r.BCL);
    for (int i = 1; i <= r.OPT1; ++i) g.box(r.TX + i, r.TY + i, r.EX - i, r.EY - i, r.FCL);
    return (r.EY - r.TY - 16) / 2;
}

void Frames::open_notice(int CODE, const std::string& MESSAGE) {
    Pointer& m = m_pointer;
    SavedPointer saved_pointer(m);
    const ICONREC& r = m_icons.icon(CODE);
    ErasedPointer hidden(m);
    int NY = frame_body(CODE, 0);
    m_font.text(MESSAGE, r.TX + 100, r.TY + NY, r.FCL, r.BCL);
}

void Frames::close_notice() {
    ErasedPointer hidden(m_pointer);
    m_planes.restore_rect();
}

void Frames::wait_message(int CODE, const std::string& MESSAGE, int CL) {
    Pointer& m = m_pointer;
    Planes& g = m_planes;
    SavedMode saved_mode(g);
    g.set_mode(GSET);
    const ICONREC& r = m_icons.icon(CODE);
    {
        ErasedPointer hidden(m);
        int NY = frame_body(CODE, 0);
        if (CL == -1) CL = r.FCL;
        m_font.text(MESSAGE, r.TX + 100, r.TY + NY, CL, r.BCL);
    }
    m_icons.draw_entry(CODE + 1);
    {
        ShownPointer shown(m);
        m.clear_event();
        bool done = false;
        poll_until(
            m_pointer, m_keys, [&] { return done; },
            [&](const PollEvent& ev) {
                // A click anywhere inside the frame closes it, not only on the button.
                const bool inside = m_icons.entry_at(ev.x, ev.y, CODE, CODE) == CODE;
                if ((ev.bits & (MOUSESIGLBUTTONPUSH | MOUSESIGRBUTTONPUSH)) && inside) done = true;
            },
            [&](uint16_t) { done = true; });
    }
    ErasedPointer hidden(m);
    g.restore_rect();
}

int16_t Frames::ask(int CODE, const std::string& MESSAGE, int CL) {
    Pointer& m = m_pointer;
    Planes& g = m_planes;
    IconTable& icons = m_icons;
    // The buttons hide the pointer inside the outer hide, which loses its memo; the
    // visibility found at the call is put back explicitly at the end.
    const bool shown_at_call = m.cursor_shown;
    int16_t result = -1;
    {
        SavedMode saved_mode(g);
        g.set_mode(GSET);
        const ICONREC& r = icons.icon(CODE);
        const int N = r.OPT2 > kMaxButtons ? kMaxButtons : r.OPT2;
        std::array<uint8_t, kMaxButtons> keys{};
        std::array<int16_t, kMaxButtons> values{};
        {
            ErasedPointer hidden(m);
            int NY = frame_body(CODE, 0);
            if (CL == -1) CL = r.FCL;
            m_font.text(MESSAGE, r.TX + 100, r.TY + NY, CL, r.BCL);
            for (int i = 1; i <= N; ++i) {
                icons.draw_entry(CODE + i);
                const ICONREC& b = icons.icon(CODE + i);
                keys[static_cast<std::size_t>(i - 1)] =
                    b.MSG.empty() ? 0 : static_cast<uint8_t>(b.MSG[0]);
                values[static_cast<std::size_t>(i - 1)] = b.OPT2;
            }
        }
        {
            ShownPointer shown(m);
            m.clear_event();
            bool done = false;
            poll_until(
                m_pointer, m_keys, [&] { return done; },
                [&](const PollEvent& ev) {
                    if ((ev.bits & MOUSESIGLBUTTONPUSH) && N > 0) {
                        const int R = icons.entry_at(ev.x, ev.y, CODE + 1, CODE + N);
                        if (R > -1) {
                            result = values[static_cast<std::size_t>(R - (CODE + 1))];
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
                    for (int i = 0; i < N && !done; ++i) {
                        if (keys[static_cast<std::size_t>(i)] == c) {
                            result = values[static_cast<std::size_t>(i)];
                            done = true;
                        }
                    }
                });
        }
        ErasedPointer hidden(m);
        g.restore_rect();
    }
    if (shown_at_call) {
        m.show();
    } else {
        m.hide();
    }
    return result;
}

int16_t Frames::ask_name(int CODE, std::string& MESSAGE) {
    Pointer& m = m_pointer;
    int16_t result = -1;
    ErasedPointer hidden(m);
    const ICONREC& r = m_icons.icon(CODE);
    // The saved area reaches 10 pixels right of the frame.
    int NY = frame_body(CODE, 10);
    int NX = (r.EX - r.TX - 8 * static_cast<int>(MESSAGE.size())) / 2;
    m_font.text(MESSAGE, r.TX + NX, r.TY + NY - 18, r.FCL, r.BCL);
    m_font.text(prompt_mark, r.TX + NX, r.TY + NY + 8, r.FCL, r.BCL);
    if (edit_line(MESSAGE, 19, CODE, NX + 16, NY + 8, name_characters)) result = 1;
    m_planes.restore_rect();
    return result;
}

bool Frames::edit_line(std::string& S, int LIMITTER, int CODE, int NX, int NY,
                       const std::bitset<256>& TERM) {
    Pointer& m = m_pointer;
    Keyboard& k = m_keys;
    const ICONREC& r = m_icons.icon(CODE);
    // The result is a string of at most 255 characters.
    if (LIMITTER > 255) LIMITTER = 255;
    if (LIMITTER < 0) LIMITTER = 0;
    const int fx = r.TX + NX, fy = r.TY + NY;
    auto redraw = [&]() {
        m_planes.fill_box(fx, fy, fx + 8 * LIMITTER, fy + 16, r.BCL);
        m_font.text(S, fx, fy, r.FCL, r.BCL);
    };
    S.clear();
    int counter = 1;
    m.clear_event();
    redraw();
    for (;;) {
        uint8_t C = 0;
        for (;;) {
            C = 0;
            if (m.event_bits & MOUSESIGRBUTTONPUSH) {
                C = KEY_ESC;
                m.clear_event();
            }
            if (k.console_key_pressed()) {
                C = k.console_read_key();
                if (C == 0) {
                    // A key without a character: its key code follows. Only the 1Bh key
                    // means anything here (it cancels, like ESC); the others (cursor keys,
                    // ROLL UP/DOWN, INS, DEL) would otherwise type the digit or letter
                    // that shares their code into the name.
                    C = k.console_read_key() == keycode::ESC_NOCHAR ? KEY_ESC : 0;
                }
            }
            if ((C != 0 && TERM.test(C)) || C == KEY_CTRL_E || C == KEY_BS || C == KEY_RETURN ||
                C == KEY_ESC) {
                break;
            }
        }
        if (C == KEY_ESC) {
            S = escape_text();
            return false;
        }
        if (C == KEY_BS) {
            if (counter > 1) --counter;
        } else if (C != KEY_RETURN) {
            if (counter <= LIMITTER) {
                S.resize(static_cast<std::size_t>(counter - 1));
                S.push_back(static_cast<char>(upper(C)));
                ++counter;
            }
        }
        S.resize(static_cast<std::size_t>(counter - 1));
        redraw();
        m_keys.delay_ms(100);
        if (C == KEY_RETURN) break;
    }
    k.drop_typed_ahead();
    return true;
}

}  // namespace korv
