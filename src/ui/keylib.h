// Key reading: INKEY folds every key into one 16-bit code, KEYCLEAR drops the typed-
// ahead keys; the console path serves the name prompt. Two small string helpers.
#pragma once

#include <cstdint>
#include <string>

#include "base/text.h"

namespace korv {

struct System;

// Key codes for keys without a character.
constexpr uint16_t KEY_ESC2 = 0xFF1B;
constexpr uint16_t KEY_ROLLUP = 0xFF36;
constexpr uint16_t KEY_ROLLDOWN = 0xFF37;
constexpr uint16_t KEY_INS = 0xFF38;
constexpr uint16_t KEY_DEL = 0xFF39;
constexpr uint16_t KEY_UP = 0xFF3A;
constexpr uint16_t KEY_LEFT = 0xFF3B;
constexpr uint16_t KEY_RIGHT = 0xFF3C;
constexpr uint16_t KEY_DOWN = 0xFF3D;


class KEYLIB {
public:
    explicit KEYLIB(System& sys);

    // One frame of waiting when nothing is there (the platform presents and sleeps).
    static constexpr int kFrameMs = 16;

    // 0 when no key is waiting; the character code; or 0xFF00 + key code.
    uint16_t INKEY();
    void KEYCLEAR();

    // Console path (name prompt): is a key waiting; read one (0, then the key code,
    // for a key without a character). Both wait one frame when there is nothing.
    bool console_key_pressed();
    uint8_t console_read_key();

private:
    System& m_sys;
};

}  // namespace korv
