// The graphics modules alone, on the scripted platform, for the drawing tests, and a
// picture of the whole screen (one colour per pixel) to compare the planes against.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/font.h"
#include "gfx/planes.h"
#include "gfx/work_screen.h"
#include "platform/scripted/scripted_platform.h"

namespace korv::gfxtest {

// The graphics layer as the program wires it.
struct GfxModules {
    explicit GfxModules(Platform& platform) : work_screen(platform, planes, palette) {}
    Planes planes;
    Palette palette{planes};
    Font font{planes};
    WorkScreen work_screen;
};

// Colours of all 640 x 400 pixels.
struct Picture {
    std::vector<uint8_t> px = std::vector<uint8_t>(640 * 400, 0);
    uint8_t& at(int x, int y) { return px[y * 640 + x]; }
    uint8_t at(int x, int y) const { return px[y * 640 + x]; }
};

inline Picture picture_of(const Planes& g) {
    Picture p;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x) p.at(x, y) = static_cast<uint8_t>(g.pixel(x, y));
    return p;
}

// Names the first few pixels that differ, so a failure shows where the picture is wrong.
inline ::testing::AssertionResult same_picture(const Picture& want, const Picture& got) {
    std::ostringstream out;
    int diffs = 0;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (want.at(x, y) != got.at(x, y)) {
                if (diffs < 8) {
                    out << " (" << x << "," << y << ") want " << int(want.at(x, y)) << " got "
                        << int(got.at(x, y)) << ";";
                }
                ++diffs;
            }
        }
    }
    if (diffs == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << diffs << " pixels differ:" << out.str();
}

class GfxTest : public ::testing::Test {
  protected:
    ScriptedPlatform platform;
    std::unique_ptr<GfxModules> sys = std::make_unique<GfxModules>(platform);
    Planes& g = sys->planes;

    // A background where every pixel has a colour that depends on its place, so a
    // stray write in any plane shows.
    void fill_pattern() {
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < PLANESIZE; ++i)
                g.plane[k][i] = static_cast<uint8_t>((i * 37 + k * 91 + (i >> 7)) & 0xFF);
    }
};

}  // namespace korv::gfxtest
