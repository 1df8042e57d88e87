"""Sharp scaling gives the same picture on every renderer: the window, resized to sizes
that are no whole multiple of 640 x 400 (and one that is), in square pixels and in 4:3,
then in whole multiples, shows exactly the same pixels with SDL's OpenGL renderer (llvmpipe here) as with its
software renderer, whose picture is the one-pass scaler's (held against the two stages
of an enlarged image and a linear filter by tests/platform/sharp_scale_test.cpp). The
picture is the main menu with its texts: edges of single pixels everywhere. After keys
that change a few rows, the OpenGL renderer presents only the rectangle that changed, on
top of what the window showed; the window must still show the same pixels."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

# Window sizes, and the picture each gives in the two shapes (the fit of window_fit.h).
SIZES = [(1000, 600), (1366, 768), (1728, 1080), (1280, 800), (1900, 1040)]
SHAPES = ["square", "four_by_three"]


def steps(app, out, shape):
    """Keys that change some rows only: the bar moves to the next items and back."""
    for step, key in ((" after a cursor down", "Down"),
                      (" after two cursor downs", "Down"),
                      (" after a cursor down and up again", "Up")):
        out[(shape, SIZES[-1], step)] = app.key_and_wait(key)
    app.key_and_wait("Up")


def pictures(d, korvlib, folder, env):
    """The window's grab at every size of SIZES, in both shapes, and after keys at the last
    size, then in whole multiples, keyed by (shape, size, what was typed)."""
    out = {}
    with d.start([korvlib], cwd=folder, env=env) as app:
        app.wait_window()
        # The whole window on the screen, where the X server can give its pixels.
        d.xdotool("windowmove", app.window, 0, 0)
        # The desktop pointer off the window: the editor's pointer follows it while the
        # mouse is free, and a resize under it would move the menu's bar.
        d.xdotool("mousemove", 1919, 1079)
        for shape in SHAPES:
            if shape != SHAPES[0]:
                before = app.grab()
                app.key("ctrl+F12")
                app.wait_change(before)
                # The switch is told in a notice over the picture: compared without it.
                app.wait_no_notice()
            for w, h in SIZES:
                d.xdotool("windowsize", app.window, w, h)
                harness.wait_until(lambda: app.geometry()[2:] == (w, h), "the size %dx%d" % (w, h))
                # A loaded machine may grab the window before the picture at its new size
                # is drawn: wait for the picture, then for it to settle.
                harness.wait_until(lambda: app.grab().width == w and
                                   len(app.grab().colours_in(0, 0, w - 1, h // 4)) >= 4,
                                   "the picture at %dx%d" % (w, h))
                out[(shape, (w, h), "")] = app.wait_still()
            steps(app, out, shape)
        # Whole multiples (in 4:3, the shape left on): the 640 x 400 picture enlarged.
        before = app.grab()
        app.key("ctrl+F11")
        app.wait_change(before)
        app.wait_no_notice()
        out[("whole multiples", SIZES[-1], "")] = app.wait_still()
        steps(app, out, "whole multiples")
        app.key("Escape")
        app.wait_exit()
        out["presents"] = [line for line in app.errors() if "korvlib timing: renderer" in line]
    return out


def main():
    korvlib = harness.korvlib_path()
    check = harness.Checks()
    shown = []
    # A display each, with a home of its own: both start from the default settings
    # (sharp, square pixels).
    for env in ({"KORVANEX_TIMING": "1"}, {"SDL_RENDER_DRIVER": "software"}):
        with harness.Display(1920, 1080) as d, harness.temp_folder() as tmp:
            harness.write_data_set(tmp, library_entries=10, units=5)
            shown.append(pictures(d, korvlib, tmp, env))
    gl, soft = shown
    check.equal(gl.pop("presents"), ["korvlib timing: renderer opengl, changed rectangles "
                                     "presented alone"],
                "the OpenGL renderer presents the changed rectangles alone")
    soft.pop("presents")
    for key in gl:
        shape, (w, h), step = key
        a, b = gl[key], soft[key]
        differing = sum(1 for y in range(min(a.height, b.height))
                        for x in range(0, min(a.width, b.width))
                        if a.rows[y][3 * x:3 * x + 3] != b.rows[y][3 * x:3 * x + 3]) \
            if a.rows != b.rows else 0
        check.equal(((a.width, a.height), differing), ((w, h), 0),
                    "%s, %d x %d%s: OpenGL and software renderer show the same pixels"
                    % (shape, w, h, step))
        colours = a.colours_in(0, 0, w - 1, h // 4)
        check.that(len(colours) >= 4, "%s, %d x %d: the picture is there (%d colours)"
                   % (shape, w, h, len(colours)))
    return check.finish()


if __name__ == "__main__":
    harness.run_scenario(main)
