// The working screen's drawing state (scale, grid origin, pin colours) and its layout:
// the work area with the dot grid, the unit-area box and the rulers.
#pragma once

#include <cstdint>

#include "gfx/planes.h"
#include "platform/platform.h"

namespace korv {

constexpr int ON = 1, OFF = 0;  // SWSET

// WEMGRAPN (screen set-up): the working screen's drawing state and layout.
class WorkScreen {
  public:
    WorkScreen(Platform& platform, Planes& planes, Palette& palette)
        : m_platform(platform), m_planes(planes), m_palette(palette) {}

    int scale_index = 1;                   // SCALE: 0 to 4, the grid pitch of the unit area
    int origin_x = 0, origin_y = 0;        // XPOS, YPOS: the grid point at the area's centre
    int fix_x = 0, fix_y = 0;              // XFIX, YFIX
    int first_pin_colour = 9;              // TOPCOLOR: pin 1's mark
    int other_pins_colour = 12;            // LDCOLOR: the other pins' marks
    int graph_driver = 0, graph_mode = 1;  // GRAPHDRIVER, GRAPHMODE

    // Background patterns, one screen row of 640 pixels each.
    static const uint8_t CLRPATT0[80];
    static const uint8_t CLRPATT1[80];
    static const uint8_t CLRPATT2[80];
    static const uint8_t CLRPATT3[80];
    static const uint8_t CLRPATT4[80];

    // Draws the working screen. The pointer is not hidden here: the caller brackets the call
    // with push_hidden / pop_hidden.
    void draw(bool on);  // INITSCREEN
    // Clears the unit area and draws the grid pattern of scale N in COLOUR.
    void reset_area(int n, int colour);  // RESETSCREEN
    // Starts graphics on the platform; false when no display could be opened.
    bool start_graphics();  // INIT_GRAPH

  private:
    void reset_grid_area(int colour);  // RESETSCREENG
    Platform& m_platform;
    Planes& m_planes;
    Palette& m_palette;
};

}  // namespace korv
