// A System on the scripted platform started as start-up starts it (graphics, pointer with
// its handler, the icon table), with helpers to look at the planes.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/scripted/scripted_platform.h"
#include "shell/system.h"

namespace korv::test {

using Planes = std::array<std::array<uint8_t, PLANESIZE>, 4>;

inline void start_ui(System& sys) {
    EXPECT_EQ(start_devices(sys), nullptr);
    sys.icons.load(CADICON.data(), 0, 199);
}

// One started System with its platform; UiTest is the fixture form, and tables of cases
// build one rig per case.
class UiRig {
  public:
    UiRig() : sys(p) {
        start_ui(sys);
        sys.planes.clear(0);
    }

    UiRig(const UiRig&) = delete;
    UiRig& operator=(const UiRig&) = delete;

    int px(int x, int y) const { return sys.planes.pixel(x, y); }
    Planes planes() const { return sys.planes.plane; }

    // A screen with something in every colour, so that a restore that misses a pixel shows.
    void paint_background() {
        for (int y = 0; y < 400; ++y) sys.planes.fill_box(0, y, 639, y, (y / 3) % 16);
        for (int x = 0; x < 640; x += 7) sys.planes.fill_box(x, 0, x, 399, (x / 7) % 16);
    }

    // The pixels of TEXT drawn by the font at (x, y) on a black screen of a second System:
    // the cells there must equal these on our screen.
    void expect_text(const std::string& text, int x, int y, int fg, int bg) const {
        ScriptedPlatform rp;
        auto ref = std::make_unique<System>(rp);
        ref->planes.clear(0);
        ref->font.text(text, x, y, fg, bg);
        for (int yy = y; yy < y + 16; ++yy) {
            for (int xx = x; xx < x + 8 * static_cast<int>(text.size()); ++xx) {
                ASSERT_EQ(px(xx, yy), ref->planes.pixel(xx, yy))
                    << "text \"" << text << "\" at pixel " << xx << "," << yy;
            }
        }
    }

    // Pointer at (x, y): limits opened to the whole screen first.
    void pointer_to(int x, int y) {
        sys.pointer.limit_x(0, 639);
        sys.pointer.limit_y(0, 399);
        sys.pointer.move_to(x, y);
    }

    ScriptedPlatform p;
    System sys;
};

// The pointer set-up a pop-up must give back: visibility, place and limits.
struct PointerSetup {
    bool shown;
    int x, y, min_x, max_x, min_y, max_y;
    bool operator==(const PointerSetup&) const = default;
};

inline PointerSetup pointer_of(const ScriptedPlatform& p) {
    const MouseDriver& m = p.mouse;
    return {m.visible(), m.x(), m.y(), m.min_x(), m.max_x(), m.min_y(), m.max_y()};
}

class UiTest : public ::testing::Test, public UiRig {};

}  // namespace korv::test
