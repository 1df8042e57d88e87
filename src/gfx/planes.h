// Plane graphics: the 640 x 400, 16-colour screen held in four bit planes, its line,
// box, fill and clear primitives, the port, the write-mode stack, the nested save stack
// for screen rectangles, and the palette.
#pragma once

#include <array>
#include <cstdint>

namespace korv {

// Colour numbers.
constexpr int GBLACK = 0, GBLUE = 1, GRED = 2, GMAGENTA = 3, GGREEN = 4, GCYAN = 5, GYELLOW = 6,
              GLGRAY = 7, GGRAY = 8, GLBLUE = 9, GLRED = 10, GLMAGENTA = 11, GLGREEN = 12,
              GLCYAN = 13, GLYELLOW = 14, GWHITE = 15;

// Write modes (the raster-operation words of the old drawing hardware).
constexpr uint16_t GSET = 0x2CAC;
constexpr uint16_t G_OR = 0x2CFC;
constexpr uint16_t GXOR = 0x2C3C;
constexpr uint16_t GNOT = 0x2C33;
constexpr uint16_t GREV = 0x2C0F;
constexpr uint16_t GAND = 0x2CC0;

constexpr int LINEBYTE = 80;
constexpr int GXMAX = 639;
constexpr int GYMAX = 399;
constexpr int PLANESIZE = 32768;
constexpr int GRAPHWORKSIZE = 49152;
constexpr int GRECORDMAX = 8;
constexpr int L200 = 0, L400 = 1;
constexpr int DIGITALMODE = 0, ANALOGMODE = 1;

// GRAPH98N, EGCLIB, GDCLIB: the screen memory and its primitives.
class Planes {
  public:
    // Screen model: plane[k][y * 80 + x / 8], bit 7 - x % 8.
    std::array<std::array<uint8_t, PLANESIZE>, 4> plane{};
    // Bumped by every primitive that writes the planes (the backend presents on change).
    uint64_t version = 0;

    uint16_t write_mode = GSET;    // WRITEMODE
    uint16_t line_style = 0xFFFF;  // WRITELINE
    // The port (LX, LY, RX, RY).
    int port_left = 0, port_top = 0, port_right = 639, port_bottom = 399;
    uint16_t last_colour = 0;              // GCOLOR
    std::array<uint16_t, 8> mode_stack{};  // GMRECORD
    int modes_pushed = 0;                  // GMPUSHCTR

    struct SaveRecord {
        uint16_t GPUSHOFS = 0, GPUSHSEG = 0, GPUSHSFT = 0, GPUSHLENX = 0, GPUSHLENY = 0,
                 GPUSHADRS = 0;
        bool saved =
            false;  // false: refused (stack full or area full); its restore_rect restores nothing
    };
    std::array<SaveRecord, GRECORDMAX> save_stack{};  // GRECORD
    int saves_pushed = 0;                             // GPUSHCTR: records on the stack
    int save_area_used = 0;                           // GOFFSET: bytes of save_area in use
    int saves_open = 0;  // PUSHCTR: save_rect calls not yet matched, refused ones included
    std::array<uint8_t, GRAPHWORKSIZE> save_area{};  // GRAPHWORK

    // Clears the planes and the modes at graphics start.
    void init();  // GRAPH98INIT
    // Fills the whole screen with one colour.
    void clear(int colour);  // GCLS
    // Sets the write mode of the following drawing.
    void set_mode(uint16_t mode) { write_mode = mode; }  // SETDRAWMODE
    // Saves the write mode.
    void push_mode();  // PUSHMODE
    // Restores the saved write mode.
    void pop_mode();       // POPMODE
    void begin_lines() {}  // LINEOPEN
    void end_lines() {}    // LINECLOSE
    // Draws a horizontal line.
    void hline(int x1, int x2, int y, int colour);  // HLINE
    // Draws a vertical line.
    void vline(int y1, int y2, int x, int colour);  // VLINE
    // Sets the clip rectangle of the port lines.
    void set_port(int x1, int y1, int x2, int y2);  // PORTSET
    // Draws a horizontal line clipped to the port.
    void port_hline(int x1, int x2, int y, int colour);  // PORTHLINE
    // Draws a vertical line clipped to the port.
    void port_vline(int y1, int y2, int x, int colour);  // PORTVLINE
    // Draws the outline of a rectangle.
    void box(int x1, int y1, int x2, int y2, int colour);  // GBOX
    // Fills a rectangle.
    void fill_box(int x1, int y1, int x2, int y2, int colour);  // GBOXFILL
    // Saves a rectangle of the screen on the save stack.
    void save_rect(int x1, int y1, int x2, int y2);  // GPUSH
    // Puts the last saved rectangle back.
    void restore_rect();  // GPOP

    // Tile fill of whole bytes in one colour (used by the layout to clear regions):
    // bytes [offset, offset + count) of every plane take the colour.
    void tile_fill_bytes(int offset, int count, int colour);
    // Patterned write into the planes of one colour: the 80 bytes of pattern replace row
    // y in every plane where COLOR has a 1 bit; the other planes are left alone.
    void pattern_row(int y, const uint8_t* pattern80, int colour);

    // Colour of one pixel (tests and the screenshot writer).
    int pixel(int x, int y) const;

  private:
    void write_word(int off, uint16_t mask, const std::array<uint8_t, 4>& ops);
    void span(int xl, int xr, int y, const std::array<uint8_t, 4>& ops);
    void column(int yt, int yb, int x, const std::array<uint8_t, 4>& ops);
    void clipped_hline(int x1, int x2, int y, int xmin, int xmax, int ymin, int ymax, int colour);
    void clipped_vline(int y1, int y2, int x, int xmin, int xmax, int ymin, int ymax, int colour);

    int m_overflow_pushes = 0;  // save_rect calls refused with all eight records in use
};

// Keeps the write mode for the rest of a scope (push_mode, then pop_mode at its end).
class SavedMode {
  public:
    explicit SavedMode(Planes& planes) : m_planes(planes) { m_planes.push_mode(); }
    ~SavedMode() { m_planes.pop_mode(); }
    SavedMode(const SavedMode&) = delete;
    SavedMode& operator=(const SavedMode&) = delete;

  private:
    Planes& m_planes;
};

// PALET98: the palette.
class Palette {
  public:
    explicit Palette(Planes& planes) : m_planes(planes) {}

    static constexpr std::array<uint16_t, 16> ANALOGINIT = {
        0x0000, 0x0007, 0x0070, 0x0077, 0x0700, 0x0707, 0x0770, 0x0777,
        0x0444, 0x000F, 0x00F0, 0x00FF, 0x0F00, 0x0F0F, 0x0FF0, 0x0FFF};
    static constexpr std::array<uint16_t, 8> DIGITALINIT = {0, 1, 2, 3, 4, 5, 6, 7};

    int analog_mode = 1;                      // ANALOGMODE_: always 16 colours
    int analog_switch = 0;                    // ANALOGSW
    std::array<uint16_t, 16> analog_words{};  // PALETANALOG
    std::array<uint16_t, 8> digital_words{};  // PALETDIGITAL

    void init();  // PALET98INIT

  private:
    Planes& m_planes;  // told of a palette change, so the window presents it
};

}  // namespace korv
