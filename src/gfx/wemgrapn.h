// The working screen's drawing state (scale, grid origin, pin colours) and its layout:
// the work area with the dot grid, the unit-area box and the rulers.
#pragma once

#include <cstdint>

namespace korv {

struct System;

constexpr int ON = 1, OFF = 0;  // SWSET

class WEMGRAPN {
public:
    explicit WEMGRAPN(System& sys);

    int SCALE = 1;
    int XPOS = 0, YPOS = 0;
    int XFIX = 0, YFIX = 0;
    int TOPCOLOR = 9;
    int LDCOLOR = 12;
    int GRAPHDRIVER = 0, GRAPHMODE = 1;

    // Background patterns, one screen row of 640 pixels each.
    static const uint8_t CLRPATT0[80];
    static const uint8_t CLRPATT1[80];
    static const uint8_t CLRPATT2[80];
    static const uint8_t CLRPATT3[80];
    static const uint8_t CLRPATT4[80];

    void INITSCREEN(int SW);
    void RESETSCREEN(int N, int COLOR);
    // Starts graphics on the platform; false when no display could be opened.
    bool INIT_GRAPH();

private:
    void RESETSCREENG(int COLOR);
    System& m_sys;
};

}  // namespace korv
