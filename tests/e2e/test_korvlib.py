"""The real korvlib in a window on a virtual display, on a small data set: the
main menu comes up (its title band in colour 1, blue), a Ctrl+F5 screenshot is written to
the pictures folder and the title says where, a cursor key and a relative mouse movement
both move the menu's highlight, and ESC leaves without touching a file. With the pictures
folder set to the data folder, Ctrl+F5 writes nothing and the title says why."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

BLUE = (0, 0, 119)  # colour 1 of the default palette, gun level 7 x 17


def band_share(pic, colour):
    """The share of the title band (rows 0-31) in one colour."""
    hits = sum(1 for y in range(32) for x in range(640) if pic.pixel(x, y) == colour)
    return hits / (640 * 32)


def differing_box(a, b):
    """The smallest box (x0, y0, x1, y1) holding every pixel where a and b differ."""
    xs, ys = [], []
    for y in range(a.height):
        if a.rows[y] == b.rows[y]:
            continue
        for x in range(a.width):
            if a.pixel(x, y) != b.pixel(x, y):
                xs.append(x)
                ys.append(y)
    return (min(xs), min(ys), max(xs), max(ys)) if xs else None


def start_korvlib(d, folder, env=None):
    korvlib = harness.korvlib_path()
    return d.start([korvlib], cwd=folder, env=env)


def main():
    check = harness.Checks()
    with harness.Display(1280, 1024) as d, harness.temp_folder() as tmp:
        harness.write_data_set(tmp, library_entries=10, units=5)
        before = harness.snapshot_files(tmp)
        with start_korvlib(d, tmp) as app:
            app.wait_window()
            harness.wait_until(lambda: band_share(app.grab_screen(), BLUE) > 0.5,
                               "the main menu's title band")
            menu = app.wait_still()

            path, shot = app.screenshot()
            check.equal(path, os.path.join(d.pictures, "korvlib-0001.png"),
                        "Ctrl+F5 writes the first file into the pictures folder")
            check.that(app.title().endswith(" - screen written to " + path),
                       "the title says where the picture went: %r" % app.title())
            check.equal((shot.width, shot.height), (640, 400), "the screenshot is 640 x 400")
            check.that(band_share(shot, BLUE) > 0.5,
                       "the title band is mostly colour 1, blue %r" % (BLUE,))

            # A key reaches the program: cursor down moves the highlight, inside the menu.
            # (The screenshot's notice over the picture has gone first.)
            app.wait_no_notice()
            after_down = app.key_and_wait("Down")
            _, shot_down = app.screenshot()
            box = differing_box(shot, shot_down)
            check.that(box is not None and box[0] >= 0 and box[2] <= 136 and box[1] >= 32 and
                       box[3] <= 179, "cursor down changes only the menu (0,32)-(136,179): %r"
                       % (box,))
            app.key_and_wait("Up")
            _, shot_up = app.screenshot()
            check.equal(differing_box(shot, shot_up), None, "cursor up: the first picture again")

            # Mouse motion reaches the program: 12 screen pixels down (24 desktop pixels at
            # the window's scale of 2) from where the program put the pointer is one menu
            # row, as the key was.
            grab = app.wait_no_notice()
            for _ in range(6):
                app.move_rel(0, 4)
            moved = app.wait_change(grab)
            check.equal(moved.rows, after_down.rows, "moving the mouse one row down: "
                        "the window shows what cursor down showed")
            for _ in range(6):
                app.move_rel(0, -4)
            back = app.wait_change(moved)
            check.equal(back.rows, menu.rows, "and one row up: the first picture again")

            # ESC leaves the main menu; nothing changed, so nothing is asked or written.
            app.key("Escape")
            check.equal(app.wait_exit(), 0, "ESC ends the program with code 0")
        check.equal(harness.snapshot_files(tmp), before,
                    "no data file touched, no picture in the data folder")
        check.equal(sorted(os.listdir(d.pictures)),
                    ["korvlib-0001.png", "korvlib-0002.png", "korvlib-0003.png"],
                    "three numbered screenshots in the pictures folder")

        # The pictures folder is the data folder: nothing is written, the title says why.
        with start_korvlib(d, tmp, {"XDG_PICTURES_DIR": tmp}) as app:
            app.wait_window()
            harness.wait_until(lambda: band_share(app.grab_screen(), BLUE) > 0.5,
                               "the main menu's title band")
            app.key("ctrl+F5")
            want = " - screenshot not written: %s is the data folder" % tmp
            harness.wait_until(lambda: app.title().endswith(want), "the title's message")
            check.that(app.title().startswith("KORVANEX LIBRARY EDITOR - %s - " %
                                              os.path.basename(tmp)),
                       "the title names the data folder: %r" % app.title())
            # The message goes after a few seconds; the mouse's state is shown again.
            harness.wait_until(lambda: app.title().endswith("Ctrl+F10 captures the mouse"),
                               "the title's message to go", timeout=10)
            app.key("Escape")
            check.equal(app.wait_exit(), 0, "ESC ends the program with code 0")
        check.equal(harness.snapshot_files(tmp), before, "still nothing in the data folder")
    check.finish()


if __name__ == "__main__":
    harness.run_scenario(main)
