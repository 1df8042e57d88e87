// What start-up says when no window could be opened: the display it tried, named with the
// variable that named it, and what to do.
#include "base/display_advice.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

// Checks two functions on the same three inputs: display_tried sorts them into a case,
// no_display_advice turns them into the full sentence. The values go in as arguments, so the test
// does not touch the environment it runs in.
TEST(DisplayAdvice, NamesTheDisplayTriedAndWhatToDo) {
    // The ending is the same in all six expected texts; a change to it is made here once.
    const std::string tail = "; korvlib check, list and export work without one (korvlib --help)";
    struct Case {
        const char* display;
        const char* wayland;
        const char* driver;
        DisplayTried tried;
        std::string advice;
    };
    // A named driver decides alone: with DISPLAY ":0" and driver "kmsdrm" the advice speaks of the
    // driver only. With no driver, two named displays give "both", Wayland mentioned first.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, DisplayTried::none,
         "korvlib: no window could be opened: no display is named (DISPLAY and WAYLAND_DISPLAY "
         "are not set); start korvlib from a desktop session, or set DISPLAY to a running X "
         "server" +
             tail},
        {"", "", "", DisplayTried::none,  // set but empty counts as not set
         "korvlib: no window could be opened: no display is named (DISPLAY and WAYLAND_DISPLAY "
         "are not set); start korvlib from a desktop session, or set DISPLAY to a running X "
         "server" +
             tail},
        {":97", nullptr, nullptr, DisplayTried::x11,
         "korvlib: no window could be opened on the X display :97 (DISPLAY); check that its X "
         "server runs and lets you in (xdpyinfo tells), or set DISPLAY to one that does" +
             tail},
        {nullptr, "wayland-1", nullptr, DisplayTried::wayland,
         "korvlib: no window could be opened on the Wayland display wayland-1 (WAYLAND_DISPLAY); "
         "check that the compositor runs and that XDG_RUNTIME_DIR is the one of its session" +
             tail},
        {":0", "wayland-0", nullptr, DisplayTried::both,
         "korvlib: no window could be opened on the Wayland display wayland-0 (WAYLAND_DISPLAY) "
         "nor on the X display :0 (DISPLAY); check that the desktop session runs" +
             tail},
        {":0", nullptr, "kmsdrm", DisplayTried::driver_named,
         "korvlib: no window could be opened with the video driver kmsdrm (SDL_VIDEODRIVER); "
         "unset SDL_VIDEODRIVER to use the desktop's display" +
             tail},
    };
    for (const Case& c : cases) {
        // The inputs can be null pointers, so the expected sentence labels a failure instead of
        // them.
        SCOPED_TRACE(c.advice);
        EXPECT_EQ(display_tried(c.display, c.wayland, c.driver), c.tried);
        // Compared whole, so the variable names, the punctuation and the shared ending are all
        // fixed by this test.
        EXPECT_EQ(no_display_advice(c.display, c.wayland, c.driver), c.advice);
    }
}

}  // namespace
}  // namespace korv
