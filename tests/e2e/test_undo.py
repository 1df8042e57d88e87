"""Undo and nothing lost, in the real window: a deletion taken back with Ctrl+Z brings the
entry back, "modified" leaves the title and Escape leaves without a question, and so does a
pin put down and taken back in the pin editor; N at the exit question leaves a dated set in
the backup folder that the editor loads; in a read-only data folder the start says so and a
save that fails ends in recovery files named on stderr."""

import glob
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

BLUE = (0, 0, 119)


def start(d, folder, state):
    korvlib = harness.korvlib_path()
    app = d.start([korvlib], cwd=folder, env={"XDG_STATE_HOME": state})
    app.wait_window()
    harness.wait_until(lambda: app.grab_screen().pixel(639, 31) == BLUE, "the main menu")
    app.wait_still()
    return app


def delete_then_undo(d, check):
    with harness.temp_folder() as tmp, harness.temp_folder() as state:
        harness.write_data_set(tmp)
        before = harness.snapshot_files(tmp)
        with start(d, tmp, state) as app:
            app.key_and_wait("Return")  # the library list, the cursor on PART0
            shown = app.grab_screen()
            app.key_and_wait("Delete")
            app.key_and_wait("y")       # PART0 is gone
            harness.wait_until(lambda: "modified" in app.title(), "modified in the title")
            check.that(app.grab_screen().rows != shown.rows, "the list changed")
            app.key("ctrl+z")
            harness.wait_until(lambda: "undone: DELETE PART0" in app.title(),
                               "the undo told in the title")
            check.that("modified" not in app.title(), "modified gone: %r" % app.title())
            app.wait_no_notice()
            check.equal(app.grab_screen().rows == shown.rows, True,
                        "the list as before the deletion, the cursor on PART0")
            app.key_and_wait("Escape")  # the main menu
            app.key("Escape")           # no question: the program ends
            check.equal(app.wait_exit(), 0, "left without a question, exit code 0")
        check.equal(harness.snapshot_files(tmp), before, "the data files as they were")


def pin_move_then_undo(d, check):
    with harness.temp_folder() as tmp, harness.temp_folder() as state:
        harness.write_data_set(tmp)
        before = harness.snapshot_files(tmp)
        with start(d, tmp, state) as app:
            app.key_and_wait("Down")
            app.key_and_wait("Return")  # the unit list, the cursor on slot 0
            app.key_and_wait("e")       # the pin editor, the cursor on pin 1
            shown = app.grab_screen()
            app.key_and_wait("Return")  # picked up
            app.key_and_wait("Right")
            app.key_and_wait("Return")  # put down one to the right
            check.that(app.grab_screen().rows != shown.rows, "pins: the pin moved")
            app.key("ctrl+z")
            harness.wait_until(lambda: "undone: MOVE P001" in app.title(),
                               "pins: the undo told in the title")
            app.wait_no_notice()
            app.key_and_wait("Left")    # the cursor back on pin 1
            check.equal(app.grab_screen().rows == shown.rows, True,
                        "pins: the editor as it opened, the pin back in its place")
            app.key_and_wait("Escape")  # the unit list
            app.key_and_wait("Escape")  # the main menu
            # The highlight back on the first item: the desktop pointer follows it, and the
            # next start here takes the highlight from where that pointer stands.
            app.key_and_wait("Up")
            app.key("Escape")           # no question: the unit is as loaded
            check.equal(app.wait_exit(), 0, "pins: left without a question, exit code 0")
        check.equal(harness.snapshot_files(tmp), before, "pins: the data files as they were")

def n_keeps_a_set(d, check):
    with harness.temp_folder() as tmp, harness.temp_folder() as state:
        harness.write_data_set(tmp)
        before = harness.snapshot_files(tmp)
        with start(d, tmp, state) as app:
            app.key_and_wait("Return")
            app.key_and_wait("Delete")
            app.key_and_wait("y")
            app.key_and_wait("Escape")
            app.key_and_wait("Escape")  # "REPLACE LIBRARY FILE  [Y] or [N]"
            app.key("n")
            check.equal(app.wait_exit(), 0, "N: exit code 0")
        check.equal(harness.snapshot_files(tmp), before, "N: the data files as they were")
        sets = glob.glob(os.path.join(state, "korvlib", "backup", "discarded-*"))
        check.equal(len(sets), 1, "N: one set in the backup folder")
        if len(sets) != 1:
            return
        check.that(any(sets[0] in line for line in app.output()),
                   "N: the set named on the console")
        kept = harness.snapshot_files(sets[0])
        check.equal(sorted(kept), ["tezo.lib", "tezo.nam", "tezo.sys", "tezo.unt"],
                    "N: the set holds the four data files")
        check.that(b" PART0\r\n" not in kept.get("tezo.lib", b""),
                   "N: the set's library is the one given up (PART0 deleted)")
        # The set is a data folder the editor starts on.
        with start(d, sets[0], state) as app:
            app.key("Escape")
            check.equal(app.wait_exit(), 0, "the set loads in the editor")


def read_only_folder(d, check):
    with harness.temp_folder() as tmp, harness.temp_folder() as state:
        harness.write_data_set(tmp)
        before = harness.snapshot_files(tmp)
        mounted = False
        if os.geteuid() == 0:
            # Root writes anywhere else; a read-only bind mount stops it.
            mounted = (subprocess.run(["mount", "--bind", "-o", "ro", tmp, tmp],
                                      capture_output=True).returncode == 0)
            if not mounted:
                print("skipped: read-only case (no bind mount)")
                return
        else:
            for name in before:
                os.chmod(os.path.join(tmp, name), 0o444)
            os.chmod(tmp, 0o555)
        try:
            with start(d, tmp, state) as app:
                backup = os.path.join(state, "korvlib", "backup")
                told = "read-only: changes will go to " + backup
                check.that(any(told in line for line in app.output()),
                           "read-only: told on the console: %r" % app.output())
                check.that(told in app.title(), "read-only: told in the title: %r" % app.title())
                app.key_and_wait("Return")
                app.key_and_wait("Delete")
                app.key_and_wait("y")
                app.key_and_wait("Escape")
                app.key_and_wait("Escape")
                app.key_and_wait("y")  # the save fails: "ERROR FILE WRITE... ENTER ANYKEY"
                rec = os.path.join(backup, "tezo.lib.rec")
                harness.wait_until(lambda: any("changes kept in " + rec in l
                                               for l in app.errors()),
                                   "the recovery file named on stderr")
                check.that(any(os.path.join(tmp, "tezo.lib") + " not saved: " in l
                               for l in app.errors()),
                           "the failed file and the reason on stderr: %r" % app.errors())
                check.that("kept in " + rec in app.title(),
                           "the recovery file in the title: %r" % app.title())
                app.key_and_wait("Return")  # the message; the main menu again
                app.key_and_wait("Escape")
                app.key("n")
                check.equal(app.wait_exit(), 0, "read-only: exit code 0")
            with open(rec, "rb") as f:
                check.that(b" PART0\r\n" not in f.read(), "the recovery file holds the change")
            check.equal(harness.snapshot_files(tmp), before, "read-only: the data as they were")
        finally:
            if mounted:
                subprocess.run(["umount", "-l", tmp])
            else:
                os.chmod(tmp, 0o755)


def main():
    check = harness.Checks()
    with harness.Display(1280, 1024) as d:
        delete_then_undo(d, check)
        pin_move_then_undo(d, check)
        n_keeps_a_set(d, check)
        read_only_folder(d, check)
    check.finish()


if __name__ == "__main__":
    harness.run_scenario(main)
