"""The first picture at start-up, with the renderer SDL picks here (OpenGL) and with its
software renderer: before any input the window shows the main menu exactly as the program
drew it (never a black window), and it was presented once, as the program counts it with
KORVANEX_TIMING set."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

BLACK = (0, 0, 0)


def presents_before_input(app):
    for line in app.errors():
        m = re.search(r"(\d+) presents before the first input", line)
        if m:
            return int(m.group(1))
    return None


def main():
    korvlib = os.path.abspath(os.environ.get("KORV_E2E_KORVLIB", ""))
    if not os.path.exists(korvlib):
        raise SystemExit("KORV_E2E_KORVLIB does not name the program")
    check = harness.Checks()
    renderers = [("the default renderer", {}),
                 ("the software renderer", {"SDL_RENDER_DRIVER": "software"})]
    for name, extra in renderers:
        with harness.Display(1280, 1024) as d, harness.temp_folder() as tmp:
            harness.write_data_set(tmp, library_entries=10, units=5)
            env = dict(extra, KORVANEX_TIMING="1")
            with d.start([korvlib], cwd=tmp, env=env) as app:
                app.wait_window()
                harness.wait_until(lambda: any("first frame" in l for l in app.errors()),
                                   "the first frame")
                # Nothing typed yet: what the window shows is the first present's picture.
                app.wait_still()
                shown = app.grab_screen()
                check.that(shown.colours_in(0, 0, 639, 399) != {BLACK},
                           "%s: the window is not black before any input" % name)

                app.key("shift")  # does nothing but end the count
                count = harness.wait_until(lambda: presents_before_input(app),
                                           "the count of presents")
                check.equal(count, 1, "%s: presents before the first input" % name)
                _, shot = app.screenshot()
                check.that(shown.rows == shot.rows,
                           "%s: the window showed the program's picture as it is" % name)
                app.key("Escape")
                app.wait_exit()
    return check.finish()


if __name__ == "__main__":
    harness.run_scenario(main)
