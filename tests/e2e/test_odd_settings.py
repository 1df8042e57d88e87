"""Odd files of the desktop at start-up: a FIFO (with no writer, which a plain open waits
for forever) as the settings file korvlib.conf, or as user-dirs.dirs, starts the editor at
once with the default settings and folders; the settings file's refusal is told on
standard error, and Ctrl+F5 then writes its picture into the pictures folder under home."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

BLUE = (0, 0, 119)  # the title band


def start(d, folder, env=None):
    began = time.monotonic()
    app = d.start([harness.korvlib_path()], cwd=folder, env=env)
    app.wait_window()
    harness.wait_until(lambda: app.grab_screen().pixel(639, 31) == BLUE, "the main menu")
    print("        main menu after %.2f s" % (time.monotonic() - began))
    return app


def fifo_as_settings_file(check):
    with harness.Display(1280, 1024) as d, harness.temp_folder() as tmp:
        harness.write_data_set(tmp, library_entries=10, units=5)
        os.makedirs(os.path.dirname(d.settings_file()), exist_ok=True)
        os.mkfifo(d.settings_file())
        app = start(d, tmp)
        _, _, w, h = app.geometry()
        check.equal((w, h), (1280, 800), "FIFO korvlib.conf: the window has the default size")
        app.key("Escape")
        check.equal(app.wait_exit(), 0, "FIFO korvlib.conf: the editor ends as usual")
        check.that(any("korvlib.conf: not a regular file (a FIFO); the default settings are used"
                       in line for line in app.errors()),
                   "FIFO korvlib.conf: standard error says why the defaults are used")


def fifo_as_user_dirs(check):
    with harness.Display(1280, 1024) as d, harness.temp_folder() as tmp:
        harness.write_data_set(tmp, library_entries=10, units=5)
        os.makedirs(d.config, exist_ok=True)
        os.mkfifo(os.path.join(d.config, "user-dirs.dirs"))
        # No pictures folder in the environment: it is looked for in user-dirs.dirs.
        app = start(d, tmp, env={"XDG_PICTURES_DIR": ""})
        app.key("ctrl+F5")
        pictures = os.path.join(d.home, "Pictures")
        shots = harness.wait_until(
            lambda: [n for n in os.listdir(pictures) if n.endswith(".png")]
            if os.path.isdir(pictures) else None, "a picture in ~/Pictures")
        check.equal(len(shots), 1, "FIFO user-dirs.dirs: Ctrl+F5 writes into ~/Pictures")
        app.key("Escape")
        check.equal(app.wait_exit(), 0, "FIFO user-dirs.dirs: the editor ends as usual")


def main():
    harness.need_tools()
    check = harness.Checks()
    fifo_as_settings_file(check)
    fifo_as_user_dirs(check)
    check.finish()


if __name__ == "__main__":
    harness.run_scenario(main)
