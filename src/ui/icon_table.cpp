/*
 * Screen elements are kept as numbered records of position, colours, caption and drawing style,
 * and drawn from them. draw_entry picks the drawing method by the record's PRC; the methods share
 * outlines, caption and the bevel helpers, and hide the pointer while they paint. entry_at goes
 * the other way, from a screen position to an entry number, which is how clicks find their button.
 */
#include "ui/icon_table.h"

#include <algorithm>

namespace korv {

namespace {

ICONREC own_record() {
    // The module's own entry 199, kept when start-up loads entries 0 .. 198.
    ICONREC r;
    r.TX = 8;
    r.TY = 39;
    r.EX = 146;
    r.EY = 57;
    r.USE = ICONUSE;
    r.PRC = 8;
    r.OPT1 = 1;
    r.RCL = 0;
    r.FCL = 15;
    r.BCL = 9;
    r.MSG = "PRINT OUT SIDE";
    return r;
}

// Bit 0x80 of USE makes an entry visible. entry_at also accepts bit 0x40, so an entry with only
// that bit is found by a click but not drawn.
bool drawn(const ICONREC& r) {
    return (r.USE & 0x80) != 0;
}

}  // namespace

IconTable::IconTable(Planes& planes, Font& font, Pointer& pointer)
    : m_planes(planes), m_font(font), m_pointer(pointer) {
    entries[ICONMAX - 1] = own_record();
}

// Copies n records to the entries from s on, skipping those that fall outside: s = -2 with n = 5
// puts records 2 to 4 into entries 0 to 2. Existing entries in that range are replaced.
void IconTable::load(const ICONREC* iconbuff, int s, int n) {
    if (iconbuff == nullptr) return;
    for (int i = 0; i < n; ++i) {
        int code = s + i;
        if (code < 0 || code >= ICONMAX) continue;  // outside the table: refused
        entries[code] = iconbuff[i];
        // Longer captions are cut, so the widths worked out in caption rest on at most MSGMAX
        // characters.
        if (entries[code].MSG.size() > MSGMAX) entries[code].MSG.resize(MSGMAX);
    }
}

// A code outside the table gives the empty record, so callers need no range check. The reference
// points into the table, and a later load changes what it shows.
const ICONREC& IconTable::icon(int code) const {
    if (code < 0 || code >= ICONMAX) return m_empty;
    return entries[code];
}

void IconTable::copy_entry(int code, ICONREC& dest) const {
    dest = icon(code);
}

// Draws OPT1 nested boxes, the first one pixel inside the edge; with OPT1 = 0 it draws none.
void IconTable::outlines(const ICONREC& r, int colour) {
    for (int i = 1; i <= r.OPT1; ++i) m_planes.box(r.TX + i, r.TY + i, r.EX - i, r.EY - i, colour);
}

// Centres the caption at 8 by 16 pixels a character, then shifts it by dx and dy. Six characters
// on a plate 100 wide start at (100 - 48) / 2 = 26. A caption wider than its plate gets a negative
// start: 14 characters need 112 pixels and begin 6 to the left of the plate.
void IconTable::caption(const ICONREC& r, int back_colour, int dx, int dy) {
    int l = static_cast<int>(r.MSG.size());
    int nx = (r.EX - r.TX - 8 * l) / 2;  // truncates toward zero
    int ny = (r.EY - r.TY - 16) / 2;
    m_font.text(r.MSG, r.TX + nx + dx, r.TY + ny + dy, r.FCL, back_colour);
}

// Draws one ring, i pixels inside the edge, with tl on the top and left and br on the bottom and
// right; cut shortens each line at both ends to leave the corners open. Light tl with dark br
// looks raised, the reverse sunken. The callers here put it between begin_lines and end_lines.
void IconTable::bevel(const ICONREC& r, int i, int cut, int tl, int br) {
    m_planes.hline(r.TX + i + cut, r.EX - i - cut, r.TY + i, tl);  // top
    m_planes.vline(r.TY + i + cut, r.EY - i - cut, r.TX + i, tl);  // left
    m_planes.hline(r.TX + i + cut, r.EX - i - cut, r.EY - i, br);  // bottom
    m_planes.vline(r.EY - i - cut, r.TY + i + cut, r.EX - i, br);  // right
}

// Only the upper and left lines of a ring, for the shadow inside a pressed button.
void IconTable::bevel_top_left(const ICONREC& r, int i, int colour) {
    m_planes.hline(r.TX + i, r.EX - i, r.TY + i, colour);
    m_planes.vline(r.TY + i, r.EY - i, r.TX + i, colour);
}

void IconTable::draw_frame(int code) {
    const ICONREC r = icon(code);
    if (!drawn(r)) return;
    ErasedPointer hidden(m_pointer);
    outlines(r, r.FCL);
}

void IconTable::fill_frame(int code) {
    const ICONREC r = icon(code);
    if (!drawn(r)) return;
    ErasedPointer hidden(m_pointer);
    // Fill before outlines, since the fill covers the whole rectangle and would wipe them out.
    m_planes.fill_box(r.TX, r.TY, r.EX, r.EY, r.BCL);
    outlines(r, r.FCL);
}

// Paints the whole rectangle in the given colour, outlines included, so passing the background's
// colour makes the frame vanish.
void IconTable::erase_frame(int code, int colour) {
    const ICONREC r = icon(code);
    if (!drawn(r)) return;
    ErasedPointer hidden(m_pointer);
    m_planes.fill_box(r.TX, r.TY, r.EX, r.EY, colour);
}

void IconTable::draw_plate(int code) {
    // Plates are always drawn replacing, whatever mode the screen below uses.
    SavedMode saved_mode(m_planes);
    m_planes.set_mode(GSET);
    const ICONREC r = icon(code);
    if (drawn(r)) {
        ErasedPointer hidden(m_pointer);
        m_planes.fill_box(r.TX, r.TY, r.EX, r.EY, r.BCL);
        outlines(r, r.RCL);
        caption(r, r.BCL, 0, 0);
    }
}

// Like draw_plate but without the caption, and drawn in whatever mode is in force, as it does not
// set GSET.
void IconTable::fill_plate(int code) {
    const ICONREC r = icon(code);
    if (!drawn(r)) return;
    ErasedPointer hidden(m_pointer);
    m_planes.fill_box(r.TX, r.TY, r.EX, r.EY, r.BCL);
    outlines(r, r.RCL);
}

// Fills the plate with c and draws the caption on it, but no outlines. The highlight menu repaints
// its items this way, so a colour change needs no change to the record.
void IconTable::draw_plate_in(int code, int c) {
    const ICONREC r = icon(code);
    if (!drawn(r)) return;
    if (c == -1) c = r.BCL;
    ErasedPointer hidden(m_pointer);
    m_planes.fill_box(r.TX, r.TY, r.EX, r.EY, c);
    caption(r, c, 0, 0);
}

void IconTable::draw_raised_box(int code) {
    const ICONREC r = icon(code);
    if (!drawn(r)) return;
    ErasedPointer hidden(m_pointer);
    m_planes.fill_box(r.TX, r.TY, r.EX, r.EY, r.BCL);
    m_planes.begin_lines();
    // The cut of 3 leaves three pixels open at both ends of each outer line, which makes the
    // corners look rounded.
    bevel(r, 0, 3, GBLACK, GBLACK);  // cut corners
    bevel(r, 1, 0, GWHITE, GBLACK);
    bevel(r, 2, 0, GGRAY, GGRAY);
    bevel(r, 3, 0, GBLACK, GGRAY);
    m_planes.end_lines();
}

void IconTable::draw_sunken_box(int code) {
    const ICONREC r = icon(code);
    if (!drawn(r)) return;
    ErasedPointer hidden(m_pointer);
    // The fill starts 4 pixels in because the four rings 0 to 3 below cover the border.
    m_planes.fill_box(r.TX + 4, r.TY + 4, r.EX - 4, r.EY - 4, r.BCL);
    m_planes.begin_lines();
    bevel(r, 0, 0, GBLACK, GWHITE);
    bevel(r, 1, 0, GBLACK, GGRAY);
    bevel(r, 2, 0, GWHITE, GGRAY);
    bevel(r, 3, 0, GBLACK, GGRAY);
    m_planes.end_lines();
}

void IconTable::draw_button(int code) {
    const ICONREC r = icon(code);
    if (!drawn(r)) return;
    ErasedPointer hidden(m_pointer);
    // The fill starts 3 pixels in and the rings are 1 and 2, so the outermost pixel keeps what was
    // on the screen.
    m_planes.fill_box(r.TX + 3, r.TY + 3, r.EX - 3, r.EY - 3, r.BCL);
    m_planes.begin_lines();
    bevel(r, 1, 0, GWHITE, GBLACK);
    bevel(r, 2, 0, GGRAY, GGRAY);
    m_planes.end_lines();
    caption(r, r.BCL, 0, 0);
}

void IconTable::draw_pressed_button(int code) {
    const ICONREC r = icon(code);
    if (!drawn(r)) return;
    ErasedPointer hidden(m_pointer);
    // Unlike draw_button, this fills the whole rectangle, which also clears the raised edge of the
    // button drawn there before.
    m_planes.fill_box(r.TX, r.TY, r.EX, r.EY, r.BCL);
    m_planes.begin_lines();
    bevel(r, 1, 0, GBLACK, GGRAY);
    bevel_top_left(r, 2, GBLACK);
    bevel_top_left(r, 3, GWHITE);
    bevel_top_left(r, 4, GBLACK);
    m_planes.end_lines();
    caption(r, r.BCL, 2, 2);  // pressed: the caption sinks
}

void IconTable::draw_round_button(int code, [[maybe_unused]] bool on) {
    const ICONREC r = icon(code);
    if (!drawn(r)) return;
    ErasedPointer hidden(m_pointer);
    m_planes.fill_box(r.TX, r.TY, r.EX, r.EY, r.BCL);
    // Four corner glyphs, each placed 16 pixels in from the far edges, give the round outline.
    // They are drawn after the fill, which would otherwise cover them.
    m_font.glyph(r.TX, r.TY, 0xEC, r.FCL, r.BCL);
    m_font.glyph(r.EX - 16, r.TY, 0xED, r.FCL, r.BCL);
    m_font.glyph(r.EX - 16, r.EY - 16, 0xEE, r.FCL, r.BCL);
    m_font.glyph(r.TX, r.EY - 16, 0xEF, r.FCL, r.BCL);
    m_planes.begin_lines();
    // The straight sides stop 8 pixels short of the corners, where the glyphs carry the curve on.
    // The raised rings 16 to 18 then form the button face inside the border.
    bevel(r, 0, 8, r.FCL, r.FCL);
    bevel(r, 16, 0, GWHITE, GBLACK);
    bevel(r, 17, 0, GGRAY, GGRAY);
    bevel(r, 18, 0, GBLACK, GGRAY);
    m_planes.end_lines();
    caption(r, r.BCL, 0, 0);
}

// An unknown PRC draws nothing. The module's own entry has PRC 8 and so goes to draw_plate.
void IconTable::draw_entry(int code) {
    const ICONREC& r = icon(code);
    if (!drawn(r)) return;
    switch (r.PRC) {
        case 0:
            draw_raised_box(code);
            break;
        case 1:
            draw_sunken_box(code);
            break;
        case 2:
            draw_button(code);
            break;
        case 3:
            draw_pressed_button(code);
            break;
        case 4:
            draw_round_button(code, true);
            break;
        case 5:
            draw_frame(code);
            break;
        case 6:
            fill_frame(code);
            break;
        case 7:
            fill_plate(code);
            break;
        case 8:
            draw_plate(code);
            break;
        default:
            break;
    }
}

// Searches the entries top to last_entry, both included, after cutting the range to the table.
// Edges count as inside, and where entries overlap the lowest number wins, so a frame searched
// together with its buttons would hide them; ask therefore starts at frame + 1.
int IconTable::entry_at(int x, int y, int top, int last_entry) const {
    int first = std::max(top, 0);
    int last = std::min(last_entry, ICONMAX - 1);
    for (int i = first; i <= last; ++i) {
        const ICONREC& r = entries[i];
        if ((r.USE & 0xC0) == 0) continue;
        if (r.TX <= x && x <= r.EX && r.TY <= y && y <= r.EY) return i;
    }
    return -1;
}

}  // namespace korv
