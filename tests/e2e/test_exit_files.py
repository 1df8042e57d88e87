"""What the real korvlib leaves on disk: leaving the main menu at once touches no file;
one change in the library editor, answered YES at the exit, rewrites tezo.lib (the entry
gone, the count one less) and leaves tezo.sys, tezo.unt and tezo.nam as they were."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

BLUE = (0, 0, 119)


def start(d, folder):
    korvlib = harness.korvlib_path()
    app = d.start([korvlib], cwd=folder)
    app.wait_window()
    # The main menu is up when the title band is drawn in colour 1.
    harness.wait_until(lambda: app.grab_screen().pixel(639, 31) == BLUE, "the main menu")
    app.wait_still()
    return app


def leave_at_once(d, check):
    with harness.temp_folder() as tmp:
        harness.write_data_set(tmp)
        before = harness.snapshot_files(tmp)
        stamps = {n: os.stat(os.path.join(tmp, n)).st_mtime_ns for n in before}
        with start(d, tmp) as app:
            app.key("Escape")
            check.equal(app.wait_exit(), 0, "leave at once: exit code 0")
        check.equal(harness.snapshot_files(tmp), before, "leave at once: the same files, "
                    "the same bytes")
        check.equal({n: os.stat(os.path.join(tmp, n)).st_mtime_ns for n in before}, stamps,
                    "leave at once: no file written again")
        lines = [l for l in app.output() if l.strip()]
        check.equal(len(lines), 4, "leave at once: the four loading lines on the console")


def one_change_answered_yes(d, check):
    with harness.temp_folder() as tmp:
        harness.write_data_set(tmp, library_entries=10, units=5)
        before = harness.snapshot_files(tmp)
        with start(d, tmp) as app:
            app.key_and_wait("Return")   # EDIT  LIBRARY: the list, cursor on entry 1 (PART0)
            app.key_and_wait("Delete")   # "DELETE LIBRARY OK? [Y] or [N]"
            app.key_and_wait("y")        # YES: PART0 is gone
            app.key_and_wait("Escape")   # back to the main menu, the library changed
            app.key_and_wait("Escape")   # "REPLACE LIBRARY FILE  [Y] or [N]"
            app.key("y")
            check.equal(app.wait_exit(), 0, "one change: exit code 0")
        after = harness.snapshot_files(tmp)
        lines = before["tezo.lib"].split(b"\r\n")
        want = [b"      59"] + [l for l in lines[1:] if not l.endswith(b" PART0")]
        check.equal(after["tezo.lib"], b"\r\n".join(want),
                    "tezo.lib rewritten: PART0 gone, 59 entries, every other line as it was")
        for name in ("tezo.sys", "tezo.unt", "tezo.nam"):
            check.that(after.get(name) == before[name], name + " untouched")
        check.equal(sorted(after), sorted(before), "no other file left in the folder")


def main():
    check = harness.Checks()
    with harness.Display(1280, 1024) as d:
        leave_at_once(d, check)
        one_change_answered_yes(d, check)
    check.finish()


if __name__ == "__main__":
    harness.run_scenario(main)
