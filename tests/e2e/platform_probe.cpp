// A small program on the real window for the end-to-end tests: it shows a known picture
// (16 bars, one per colour, 40 pixels wide) with the crosshair pointer, and reports on
// stdout every key pair that reaches the keyboard buffer and every call of the pointer
// event handler, numbered by the poll in which it arrived, and full-screen switches.
// The character ~ makes it wait 1.5 s in delay_ms and then say how many keys came meanwhile. It
// ends when the window is closed (after printing "quit") or when it is killed.
#include <array>
#include <cstdio>
#include <cstring>

#include "platform/sdl/sdl_platform.h"

namespace {

// The default palette (bits 0-3 blue, 4-7 red, 8-11 green).
constexpr std::array<uint16_t, 16> kPalette = {0x0000, 0x0007, 0x0070, 0x0077, 0x0700, 0x0707,
                                               0x0770, 0x0777, 0x0444, 0x000F, 0x00F0, 0x00FF,
                                               0x0F00, 0x0F0F, 0x0FF0, 0x0FFF};

// The crosshair: one pixel thick, hot spot (8, 8).
std::array<uint8_t, 64> crosshair() {
    std::array<uint8_t, 64> img{};
    for (int row = 0; row < 15; ++row) {
        img[static_cast<std::size_t>(row) * 2] = row == 7 ? 0xFF : 0x01;
        img[static_cast<std::size_t>(row) * 2 + 1] = row == 7 ? 0xFE : 0x00;
    }
    return img;
}

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    static std::array<std::array<uint8_t, 32768>, 4> planes{};
    for (int y = 0; y < 400; ++y) {
        for (int bx = 0; bx < 80; ++bx) {
            const int colour = bx / 5;  // 5 bytes = 40 pixels per bar
            for (int p = 0; p < 4; ++p) {
                planes[static_cast<std::size_t>(p)][static_cast<std::size_t>(y * 80 + bx)] =
                    (colour >> p) & 1 ? 0xFF : 0x00;
            }
        }
    }
    uint64_t version = 1;

    korv::SdlPlatform platform;
    if (!platform.open_display()) {
        std::puts("no display");
        return 2;
    }
    korv::FrameSource frame;
    for (int p = 0; p < 4; ++p) frame.planes[p] = planes[static_cast<std::size_t>(p)].data();
    frame.palette = kPalette.data();
    frame.version = &version;
    platform.attach_frame(frame);

    long poll = 0;
    const std::array<uint8_t, 64> cursor = crosshair();
    platform.mouse.reset();
    platform.mouse.set_cursor_type(8, 8, cursor.data());
    platform.mouse.set_handler(0x3F, [&poll](uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
        std::printf("mouse %ld %u %04X %u %u\n", poll, ax, bx, cx, dx);
    });
    platform.mouse.set_pos(100, 100);
    platform.mouse.show();
    std::puts("ready");

    bool full = platform.full_screen();
    while (!platform.quit_requested()) {
        ++poll;
        platform.wait_input(16);
        if (platform.full_screen() != full) {
            full = platform.full_screen();
            std::printf("fullscreen %d\n", full ? 1 : 0);
        }
        while (!platform.keyboard.empty()) {
            korv::KeyEntry k = platform.keyboard.pop();
            std::printf("key %ld %02X %02X\n", poll, k.key, k.ch);
            if (k.ch == '~') {
                // A delay: what is typed meanwhile must be in the buffer when it ends.
                std::puts("delay");
                platform.delay_ms(1500);
                std::printf("delay over, %zu keys waiting\n", platform.keyboard.size());
            }
        }
    }
    std::puts("quit");
    platform.close_display();
    return 0;
}
