// The pointer image: a crosshair one pixel thick, 15 pixels wide and high, hot spot 8, 8.
#include <cstdint>

#include "ui/pointer_placement.h"

namespace korv {

const uint8_t USERMOUSECURSOR[64] = {
    0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00,  // rows 0-3
    0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0xFF, 0xFE,  // rows 4-7
    0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00,  // rows 8-11
    0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00,  // rows 12-15
    0,    0,    0,    0,    0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0,
    0,    0,    0,    0,    0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0,
};

}  // namespace korv
