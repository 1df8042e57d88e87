"""A session of the real korvlib that ends without the exit questions keeps its changes:
after one change in the library editor, SIGHUP or the X server going away ends the program
with exit code 0, the change in tezo.lib.rec beside the data files, the data files as they
were, and the console naming the recovery file; the next start-up names it again. SIGTERM
still leads to the exit questions."""

import os
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

BLUE = (0, 0, 119)


def korvlib():
    path = os.path.abspath(os.environ.get("KORV_E2E_KORVLIB", ""))
    if not os.path.exists(path):
        raise SystemExit("KORV_E2E_KORVLIB does not name the program")
    return path


def start(d, folder):
    app = d.start([korvlib()], cwd=folder)
    app.wait_window()
    harness.wait_until(lambda: app.grab_screen().pixel(639, 31) == BLUE, "the main menu")
    app.wait_still()
    return app


def delete_first_entry(app):
    app.key_and_wait("Return")  # EDIT  LIBRARY: the list, the cursor on PART0
    app.key_and_wait("Delete")  # "DELETE LIBRARY OK? [Y] or [N]"
    app.key_and_wait("y")       # PART0 is gone


def lost(check, what, end):
    with harness.Display(1280, 1024) as d, harness.temp_folder() as tmp:
        harness.write_data_set(tmp, library_entries=10, units=5)
        before = harness.snapshot_files(tmp)
        app = start(d, tmp)
        delete_first_entry(app)
        end(d, app)
        check.equal(app.wait_exit(), 0, what + ": exit code 0")
        app.stop()
        after = harness.snapshot_files(tmp)
        for name, data in before.items():
            check.that(after.get(name) == data, what + ": " + name + " as it was")
        rec = after.get("tezo.lib.rec", b"")
        check.that(rec.startswith(b"      59\r\n") and b" PART0\r\n" not in rec
                   and b" PART1\r\n" in rec, what + ": tezo.lib.rec holds the change")
        check.equal(sorted(after), sorted(list(before) + ["tezo.lib.rec"]),
                    what + ": no other file added")
        check.that("[ NOTICE ]  Recovery File Written .. tezo.lib.rec" in app.output(),
                   what + ": the console names the recovery file")


def hang_up(d, app):
    app.proc.send_signal(signal.SIGHUP)


def lose_display(d, app):
    # The scenario's own connection would end this script once the server is gone: it is
    # dropped unclosed.
    d.xlib = None
    d.proc.kill()
    d.proc.wait(10)


def next_start_names_the_recovery_file(check):
    with harness.Display(1280, 1024) as d, harness.temp_folder() as tmp:
        harness.write_data_set(tmp, library_entries=10, units=5)
        with open(os.path.join(tmp, "tezo.lib.rec"), "wb") as f:
            f.write(b"       1\r\n")
        app = start(d, tmp)
        app.key("Escape")
        check.equal(app.wait_exit(), 0, "next start: exit code 0")
        check.that("[ NOTICE ]  Recovery File Found .. tezo.lib.rec" in app.output(),
                   "next start: the console says the recovery file is there")


def terminate_asks_the_questions(check):
    with harness.Display(1280, 1024) as d, harness.temp_folder() as tmp:
        harness.write_data_set(tmp, library_entries=10, units=5)
        before = harness.snapshot_files(tmp)
        app = start(d, tmp)
        delete_first_entry(app)
        shown = app.grab_screen()
        app.proc.send_signal(signal.SIGTERM)
        app.wait_change(shown)   # every screen left, then "REPLACE LIBRARY FILE  [Y] or [N]"
        app.wait_still()
        check.equal(app.proc.poll(), None, "SIGTERM: the program waits for the answer")
        app.key("y")
        check.equal(app.wait_exit(), 0, "SIGTERM: exit code 0 after the answer")
        after = harness.snapshot_files(tmp)
        check.that(after["tezo.lib"] != before["tezo.lib"], "SIGTERM: tezo.lib saved on YES")
        check.that("tezo.lib.rec" not in after, "SIGTERM: no recovery file")


def main():
    check = harness.Checks()
    lost(check, "SIGHUP", hang_up)
    lost(check, "display lost", lose_display)
    next_start_names_the_recovery_file(check)
    terminate_asks_the_questions(check)
    check.finish()


if __name__ == "__main__":
    harness.run_scenario(main)
