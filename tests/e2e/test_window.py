"""The window as a desktop application, under a window manager (openbox) on virtual screens
of common sizes: it opens at the largest whole multiple of 640 x 400 that fits with its
title bar; the window manager knows its minimum size and it cannot be made smaller; a
larger window shows the sharp picture filling its height; full screen in sharp mode on
1366 x 768 fills the height, Ctrl+F11 switches to whole multiples and Ctrl+F12 to 4:3, both
remembered in the settings file with the window's last size, which the next start uses;
free, the editor's pointer is the pixel under the desktop's and a click is the program's at
once; Ctrl+F10 captures the mouse, and captured it moves at the picture's scale; focus alone
does not capture it. Driven with the probe program, whose picture is 16 colour bars 40 pixels wide."""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREY = (68, 68, 68)  # colour 8, the bar at x 320-359
FREE = " - Ctrl+F10 captures the mouse"
# The title ends with the mouse state; the data folder stands before it.
CAPTURED = " - mouse captured, Ctrl+F10 releases"
PROBE_ENV = {"ASAN_OPTIONS": "detect_leaks=0"}


def probe_path():
    probe = os.environ.get("KORV_E2E_PROBE")
    if not probe or not os.path.exists(probe):
        raise SystemExit("KORV_E2E_PROBE does not name the probe program")
    return os.path.abspath(probe)


def settled_geometry(app, want=None):
    """The window's geometry once it has stopped changing (and equals `want` when given:
    the window manager may still be placing it)."""
    state = {"last": None}

    def steady():
        g = app.geometry()
        same = g == state["last"]
        state["last"] = g
        if want is not None:
            return g if g[2:] == want else None
        return g if same else None

    try:
        return harness.wait_until(steady, "the window's size", timeout=5, step=0.2)
    except TimeoutError:
        return app.geometry()


def sync(app):
    """Types the marker key F12 and waits until the probe has it: everything sent before
    has been handled."""
    start = len(app.output())
    app.key("F12")
    app.wait_line(r"^key \d+ 1B 00", start)


def keys_since(app, start):
    return [l.split()[2:] for l in app.output()[start:] if l.startswith("key ")]


def position(app):
    """The pointer's position as the last event reported it; the probe starts it at
    (100, 100)."""
    moves = [l.split() for l in app.output() if l.startswith("mouse ")]
    return (int(moves[-1][4]), int(moves[-1][5])) if moves else (100, 100)


def picture_row(grab, y, xs):
    return [grab.pixel(x, y) for x in xs]


def main():
    probe = probe_path()
    check = harness.Checks()

    # The opening size on common screens, sharp scaling: the largest 16:10 size that fits
    # with the title bar openbox puts on it (25 pixels high under Xvfb).
    for screen, want in [((1280, 800), (1240, 775)), ((1366, 768), (1188, 743)),
                         ((1920, 1080), (1688, 1055)), ((3840, 2160), (3416, 2135))]:
        with harness.Display(*screen, window_manager=True) as d, harness.temp_folder() as tmp, \
                d.start([probe], cwd=tmp, env=PROBE_ENV) as app:
            app.wait_line("^ready")
            app.wait_window()
            _, _, w, h = settled_geometry(app, want)
            check.equal((w, h), want, "on a %d x %d screen the window opens at" % screen)

    with harness.Display(1366, 768, window_manager=True) as d, harness.temp_folder() as tmp:
        with d.start([probe], cwd=tmp, env=PROBE_ENV) as app:
            app.wait_line("^ready")
            app.wait_window()
            settled_geometry(app, (1188, 743))
            sync(app)
            check.that(app.title().endswith(FREE),
                       "focus alone does not capture the mouse: %r" % app.title())

            # The window manager has the icon, the class the desktop entry names and the
            # minimum size, and keeps to the minimum.
            props = subprocess.run(["xprop", "-id", str(app.window), "_NET_WM_ICON",
                                    "WM_CLASS", "WM_NORMAL_HINTS"],
                                   env=d.env, capture_output=True, text=True).stdout
            check.that("Icon (64 x 64)" in props, "the window shows the 64 x 64 icon")
            check.equal(re.findall(r"WM_CLASS.*", props),
                        ['WM_CLASS(STRING) = "korvlib", "korvlib"'],
                        "the window's class is korvlib, as the desktop entry says")
            check.that("minimum size: 640 by 400" in props,
                       "the window manager is told the minimum size 640 x 400")
            d.xdotool("windowsize", app.window, 300, 200)
            _, _, w, h = settled_geometry(app)
            check.that(w >= 640 and h >= 400,
                       "the window cannot be made smaller than 640 x 400: %d x %d" % (w, h))

            # A window of 1000 x 600: the sharp picture is 960 x 600, centred.
            d.xdotool("windowsize", app.window, 1000, 600)
            settled_geometry(app, (1000, 600))
            g = app.wait_still()
            check.equal(picture_row(g, 300, (979, 980)), [WHITE, BLACK],
                        "1000 x 600: the picture ends at x 979 (960 wide from x 20)")
            check.equal(picture_row(g, 0, (520,)) + picture_row(g, 599, (520,)), [GREY, GREY],
                        "1000 x 600: the picture fills the height")

            # Full screen in sharp mode fills the height of the 1366 x 768 screen: 1228 x
            # 768 from x 69, the 640 x 400 blocks blended only at their edges.
            start = len(app.output())
            app.key("alt+Return")
            app.wait_line("^fullscreen 1", start)
            settled_geometry(app, (1366, 768))
            g = app.wait_still()
            check.equal(picture_row(g, 0, (700,)) + picture_row(g, 767, (700,)), [GREY, GREY],
                        "full screen, sharp: the picture fills the height (rows 0 and 767)")
            check.equal(picture_row(g, 384, (68, 1296, 1297)), [BLACK, WHITE, BLACK],
                        "full screen, sharp: the picture is x 69 to 1296")

            # Free, the pointer is the pixel under the desktop's: the middle of the picture,
            # its last pixel, and beside it held to the screen; the first click is the
            # program's, where it is seen.
            for at, want in [((683, 384), (320, 200)), ((1296, 767), (639, 399)),
                             ((10, 5), (0, 2)), ((700, 100), (329, 52))]:
                app.move_to(*at)
                sync(app)
                check.equal(position(app), want, "free: the desktop pointer at %r is" % (at,))
            start = len(app.output())
            app.click(1)
            app.wait_line(r"^mouse \d+ 4 0000 329 52", start)
            clicks = [l.split()[2:] for l in app.output()[start:] if l.startswith("mouse ")]
            check.equal(clicks, [["2", "0001", "329", "52"], ["4", "0000", "329", "52"]],
                        "one click: press and release, at once, where the pointer is")
            check.that(app.title().endswith(FREE), "a click does not capture the mouse")

            # Motion at that scale: captured, 307 desktop pixels across are 160 screen
            # pixels (640 / 1228), 96 down are 50 (400 / 768).
            app.key("ctrl+F10")
            harness.wait_until(lambda: app.title().endswith(CAPTURED), "the capture by Ctrl+F10")
            sync(app)
            x0, y0 = position(app)
            for _ in range(10):
                app.move_rel(30, 9)
            app.move_rel(7, 6)
            sync(app)
            check.equal(position(app), (x0 + 160, y0 + 50),
                        "307 desktop pixels right, 96 down move the pointer 160, 50")
            app.key("ctrl+F10")
            harness.wait_until(lambda: app.title().endswith(FREE), "the release")

            # Ctrl+F11: whole multiples only; the picture is 640 x 400 in the middle.
            start = len(app.output())
            app.key("ctrl+F11")
            harness.wait_until(lambda: app.title().endswith("whole multiples only"),
                               "the title to name the mode")
            g = app.wait_still()
            check.equal(picture_row(g, 100, (700,)) + picture_row(g, 184, (700,)),
                        [BLACK, GREY], "integer: 640 x 400 from row 184, black above")
            check.equal(picture_row(g, 384, (362, 1002, 1003)), [BLACK, WHITE, BLACK],
                        "integer: the picture is x 363 to 1002")
            check.equal(d.settings().get("scale"), "integer", "the mode is kept in the settings")
            app.key("ctrl+F11")
            harness.wait_until(lambda: app.title().endswith("sharp scaling"), "sharp again")

            # Ctrl+F12: 4:3, 1024 x 768 from x 171.
            app.key("ctrl+F12")
            harness.wait_until(lambda: app.title().endswith("4:3 picture"),
                               "the title to name the aspect")
            g = app.wait_still()
            check.equal(picture_row(g, 384, (170, 1194, 1195)), [BLACK, WHITE, BLACK],
                        "4:3: the picture is x 171 to 1194")
            check.equal(picture_row(g, 0, (700,)), [GREY], "4:3: the picture fills the height")
            check.equal(d.settings().get("aspect"), "4:3", "the aspect is kept in the settings")
            app.key("ctrl+F12")
            harness.wait_until(lambda: app.title().endswith("square pixels"), "square again")
            sync(app)
            check.equal(keys_since(app, start), [["1B", "00"]],
                        "Ctrl+F11 and Ctrl+F12 give no key to the program (only the marker)")

            app.key("alt+Return")
            app.wait_line("^fullscreen 0", start)
            settled_geometry(app, (1000, 600))
            app.close_window()
            app.wait_line("^quit")
            check.equal(app.wait_exit(), 0, "the probe ends normally")
            unexpected = [l for l in app.errors() if not re.match(r"korvlib: screen written", l)]
            check.equal(unexpected, [], "nothing on stderr")
        check.equal((d.settings().get("window"), d.settings().get("scale"),
                     d.settings().get("aspect")), ("1000x600", "sharp", "square"),
                    "the settings keep the last window size, sharp and square")

        # The next start opens at the size kept.
        with d.start([probe], cwd=tmp, env=PROBE_ENV) as app:
            app.wait_line("^ready")
            app.wait_window()
            _, _, w, h = settled_geometry(app, (1000, 600))
            check.equal((w, h), (1000, 600), "the next start opens at the last size")
        check.equal(os.listdir(tmp), [], "nothing written into the program's folder")

    # A 640 x 400 window, full screen, 4:3, full screen off: the window that comes back
    # shows the 640 x 480 picture at 1x at least (the opening size of 4:3 in 743 rows).
    with harness.Display(1366, 768, window_manager=True) as d, harness.temp_folder() as tmp, \
            d.start([probe], cwd=tmp, env=PROBE_ENV) as app:
        app.wait_line("^ready")
        app.wait_window()
        settled_geometry(app, (1188, 743))
        d.xdotool("windowsize", app.window, 640, 400)
        settled_geometry(app, (640, 400))
        start = len(app.output())
        app.key("alt+Return")
        app.wait_line("^fullscreen 1", start)
        settled_geometry(app, (1366, 768))
        app.key("ctrl+F12")
        harness.wait_until(lambda: app.title().endswith("4:3 picture"), "the 4:3 shape")
        app.key("alt+Return")
        app.wait_line("^fullscreen 0", start)
        _, _, w, h = settled_geometry(app, (990, 743))
        check.equal((w, h), (990, 743), "leaving full screen after 4:3: the window is 990 x 743")
        d.xdotool("windowmove", app.window, 0, 0)  # wholly on the screen, to be grabbed
        time.sleep(0.3)
        g = app.wait_still()
        check.equal(picture_row(g, 0, (526,)) + picture_row(g, 741, (526,)), [GREY, GREY],
                    "after the round trip the 4:3 picture fills the height (at least 1x)")
    check.finish()


if __name__ == "__main__":
    harness.run_scenario(main)
