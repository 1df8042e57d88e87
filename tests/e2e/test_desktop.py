"""News and saving in the real window, under a window manager: in full screen, where no
title bar is seen, Ctrl+Z's notice stands over the picture in the window, while the Ctrl+F5
picture of the same moment holds none of it; Ctrl+S in the library editor writes tezo.lib
at once, and leaving then asks no library question; started without a terminal, the set of
discarded changes that the console names at the end also goes to the desktop's
notifications (a Notify call on a private session bus, seen by dbus-monitor), and without a
session bus nothing is said."""

import glob
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

NOTICE = (255, 255, 85)  # the notice's yellow: no colour of the palette


def count(picture, colour):
    return sum(1 for y in range(picture.height) for x in range(picture.width)
               if picture.pixel(x, y) == colour)


def main():
    check = harness.Checks()
    with harness.Display(1366, 768, window_manager=True) as d, harness.temp_folder() as tmp, \
            harness.temp_folder() as state:
        harness.write_data_set(tmp)
        lib = os.path.join(tmp, "tezo.lib")
        with open(lib, "rb") as f:
            loaded = f.read()
        app = d.start([harness.korvlib_path()], cwd=tmp, env={"XDG_STATE_HOME": state})
        with app:
            app.wait_window()
            name = os.path.basename(tmp)
            harness.wait_until(lambda: (" - %s - " % name) in app.title(), "the main menu")
            app.wait_still()
            app.key("alt+Return")
            harness.wait_until(lambda: app.geometry()[2:] == (1366, 768), "full screen")
            app.wait_still()
            app.key_and_wait("Return")  # the library list
            app.key_and_wait("Delete")
            app.key_and_wait("y")  # PART0 is gone
            app.key("ctrl+z")
            harness.wait_until(lambda: "undone: DELETE PART0" in app.title(), "the undo")
            with_notice = app.wait_still()
            _, shot = app.screenshot()
            # Once the notice has gone: the window differs from what it showed only in the
            # notice's box near the bottom (rows 352-375 of the picture, 768 / 400 times
            # that in full screen), and the Ctrl+F5 picture is the same as before.
            without = app.wait_no_notice()
            _, shot_after = app.screenshot()
            rows = [y for y in range(with_notice.height)
                    if with_notice.rows[y] != without.rows[y]]
            check.that(len(rows) > 20 and min(rows) >= 352 * 768 // 400 - 2 and
                       max(rows) <= 376 * 768 // 400 + 2,
                       "full screen: the undo's notice stood over the picture, in its box "
                       "(rows %s to %s of the window)" % (rows[:1], rows[-1:]))
            check.equal(count(shot, NOTICE), 0, "the Ctrl+F5 picture holds no notice")
            check.that(shot.rows == shot_after.rows,
                       "the Ctrl+F5 picture with the notice shown is the one without")
            with open(lib, "rb") as f:
                check.equal(f.read(), loaded, "nothing written by the undo")

            # Ctrl+S in the library editor: tezo.lib is written now.
            app.wait_no_notice()
            app.key_and_wait("Delete")
            app.key_and_wait("y")
            app.key("ctrl+s")
            harness.wait_until(lambda: "saved: tezo.lib" in app.title(), "the save's notice")
            with open(lib, "rb") as f:
                saved = f.read()
            check.that(saved != loaded and b" PART0\r\n" not in saved,
                       "Ctrl+S wrote tezo.lib without PART0")
            check.that("modified" not in app.title(), "saved: not modified: %r" % app.title())
            # Leaving: no question (a question would wait for its answer).
            app.key("Escape")
            app.key("Escape")
            check.equal(app.wait_exit(), 0, "the editor and the main menu left with no question")
        with open(lib, "rb") as f:
            check.equal(f.read(), saved, "tezo.lib as Ctrl+S wrote it")

    if shutil.which("dbus-daemon") and shutil.which("dbus-monitor") and shutil.which("gdbus"):
        with harness.Display(1280, 1024) as d, harness.temp_folder() as tmp, \
                harness.temp_folder() as state:
            harness.write_data_set(tmp)
            notification(d, tmp, state, check)
    check.finish()


def notification(d, tmp, state, check):
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        address = bus.stdout.readline().strip()
        monitor = subprocess.Popen(["dbus-monitor", "--address", address,
                                    "interface=org.freedesktop.Notifications"],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        time.sleep(0.5)  # the monitor is on the bus
        app = d.start([harness.korvlib_path()], cwd=tmp,
                      env={"XDG_STATE_HOME": state, "DBUS_SESSION_BUS_ADDRESS": address})
        with app:
            app.wait_window()
            name = os.path.basename(tmp)
            harness.wait_until(lambda: (" - %s - " % name) in app.title(), "the main menu")
            app.wait_still()
            app.key_and_wait("Return")
            app.key_and_wait("Delete")
            app.key_and_wait("y")
            app.key("Escape")
            app.key("Escape")  # "REPLACE LIBRARY FILE  [Y] or [N]"
            time.sleep(0.5)
            app.key("n")
            check.equal(app.wait_exit(), 0, "N at the exit question")
        sets = glob.glob(os.path.join(state, "korvlib", "backup", "discarded-*"))
        time.sleep(0.5)
        monitor.terminate()
        seen = monitor.communicate(timeout=10)[0]
        check.that(len(sets) >= 1 and "member=Notify" in seen and
                   ("Discarded Changes Kept .. " + sorted(sets)[-1]) in seen,
                   "the discarded set named in a desktop notification: %r" % seen[-400:])
    finally:
        bus.terminate()
        bus.wait(10)


if __name__ == "__main__":
    harness.run_scenario(main)
