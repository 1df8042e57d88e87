"""From the desktop menu to work: the installed program started from its desktop entry as a
launcher starts it (no terminal, in the home folder, no settings yet) shows the first-run
frame; "Try the demo" (its key T) copies the installed demo under the documents folder and
opens it; the next start from the menu opens that folder again without a question; Quit
makes nothing, and one click on it with the desktop's pointer is enough; "Open a data set"
opens a data set in another folder through the folder browser, and the next start lists it
among the last ones opened, where a folder of the backup area never appears; the entry's
Exec line given a data file opens its folder. From a terminal the same start still ends
with the console text, the advice and status 1."""

import os
import pty
import select
import shlex
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

DATA_FILES = ["tezo.lib", "tezo.nam", "tezo.sys", "tezo.unt"]
WHITE = (255, 255, 255)
LIGHT_BLUE = (0, 0, 255)  # colour 9, the buttons


def read(path):
    with open(path, "rb") as f:
        return f.read()


def launcher_argv(desktop_file):
    """The Exec line of the entry as a launcher runs it with no file: %f left out."""
    with open(desktop_file, encoding="utf-8") as f:
        entry = dict(l.split("=", 1) for l in f.read().splitlines() if "=" in l)
    return [w for w in shlex.split(entry["Exec"]) if w != "%f"]


def entry_exec(desktop_file):
    with open(desktop_file, encoding="utf-8") as f:
        entry = dict(l.split("=", 1) for l in f.read().splitlines() if "=" in l)
    return entry["Exec"]


def from_terminal(argv, cwd, env):
    """Runs the program on a pseudo-terminal; its status, what the terminal showed, stderr."""
    master, slave = pty.openpty()
    proc = subprocess.Popen(argv, cwd=cwd, env=env, stdin=slave, stdout=slave,
                            stderr=subprocess.PIPE)
    os.close(slave)
    shown = b""
    while True:
        ready, _, _ = select.select([master], [], [], harness.WAIT_S)
        if not ready:
            break
        try:
            chunk = os.read(master, 4096)
        except OSError:
            break
        if not chunk:
            break
        shown += chunk
    os.close(master)
    code = proc.wait(harness.WAIT_S)
    return code, shown.decode("utf-8", "replace"), proc.stderr.read().decode()


def main():
    build = os.environ.get("KORV_E2E_BUILD_DIR")
    if not build:
        print("KORV_E2E_BUILD_DIR names the build folder")
        return 1
    harness.need_tools("openbox", "xprop", "cmake")
    check = harness.Checks()
    with tempfile.TemporaryDirectory(prefix="korv-first-run-") as tmp:
        stage = os.path.join(tmp, "stage")
        r = subprocess.run(["cmake", "--install", build, "--prefix", "/usr"],
                           env=dict(os.environ, DESTDIR=stage), capture_output=True, text=True,
                           timeout=120)
        check.equal(r.returncode, 0, "the program is installed into a staging folder")
        usr = os.path.join(stage, "usr")
        argv = launcher_argv(os.path.join(usr, "share/applications/korvlib.desktop"))
        check.equal(argv, ["korvlib"], "the desktop entry runs korvlib, with no folder here")
        demo = os.path.join(usr, "share/korvlib/demo")

        with harness.Display(1366, 768, window_manager=True) as d:
            # The launcher finds the program on its PATH and starts it in the home folder.
            env = {"PATH": os.path.join(usr, "bin") + os.pathsep + os.environ.get("PATH", ""),
                   "ASAN_OPTIONS": "detect_leaks=0"}
            copy = os.path.join(d.home, "Documents", "korvlib-demo")
            check.that(not os.path.exists(d.settings_file()), "no settings before the first start")

            with d.start(argv, cwd=d.home, env=env) as app:
                app.wait_window()
                _, shot = app.screenshot()
                check.equal((shot.pixel(300, 41), shot.pixel(60, 90), shot.pixel(60, 132),
                             shot.pixel(60, 174), shot.pixel(60, 216)),
                            (WHITE, LIGHT_BLUE, LIGHT_BLUE, LIGHT_BLUE, LIGHT_BLUE),
                            "the first start shows the frame with its four buttons")
                check.that(app.proc.poll() is None, "the program waits for the choice")
                check.that(not os.path.exists(copy), "nothing is copied before the choice")
                app.key("t")
                harness.wait_until(lambda: " - korvlib-demo" in app.title(),
                                   "the demo's folder in the title")
                check.that(all(read(os.path.join(copy, f)) == read(os.path.join(demo, f))
                               for f in DATA_FILES + ["err/sample.err"]),
                           "Try the demo copies the installed demo to ~/Documents/korvlib-demo")
                check.equal(d.settings().get("folder"), copy,
                            "the settings remember the folder whose data set loaded")
                app.close_window()
                check.equal(app.wait_exit(), 0, "leaving the editor ends with 0")

            # The next start from the menu: straight into the demo, no question.
            with d.start(argv, cwd=d.home, env=env) as app:
                app.wait_window()
                harness.wait_until(lambda: " - korvlib-demo" in app.title(),
                                   "the demo's folder in the title")
                out = app.output()
                check.that(not any(l.startswith("korvlib: the demo data set") for l in out) and
                           len(out) == 4, "the next start from the menu loads the demo's four "
                           "files at once, with no choice made: %r" % out)
                app.close_window()
                check.equal(app.wait_exit(), 0, "and ends with 0")
            check.equal(sorted(os.listdir(copy)), sorted(DATA_FILES + ["err"]),
                        "the copy holds the demo's files only")

            # Without the settings the frame asks again; Quit (its key Q) ends with 0 and
            # makes nothing.
            os.remove(d.settings_file())
            before = sorted(os.listdir(os.path.join(d.home, "Documents")))
            with d.start(argv, cwd=d.home, env=env) as app:
                app.wait_window()
                harness.wait_until(lambda: app.proc.poll() is None and len(app.output()) == 0 and
                                   app.title().startswith("KORVANEX LIBRARY EDITOR"), "the frame")
                # The desktop's pointer onto "Quit" (the picture's pixels 56-215, 202-235)
                # and one click: no capture first, no second click.
                app.wait_still()
                x, y, w, h = app.geometry()
                scale = min(w / 640.0, h / 400.0)
                left, top = x + (w - 640 * scale) / 2, y + (h - 400 * scale) / 2
                app.move_to(int(left + 135 * scale), int(top + 218 * scale))
                app.click(1)
                check.equal(app.wait_exit(), 0, "one click on Quit in the frame ends with 0")
                check.equal(app.output(), [], "Quit loads nothing")
            check.equal(sorted(os.listdir(os.path.join(d.home, "Documents"))), before,
                        "Quit makes no folder")

            # "Open a data set": the browser starts in the documents folder with the bar on
            # the first data set (the demo's copy); Home, two rows down is "boards", RETURN
            # shows what it holds, the bar is on the data set in it, RETURN opens it.
            if os.path.exists(d.settings_file()):
                os.remove(d.settings_file())
            boards = os.path.join(d.home, "Documents", "boards", "tezo")
            harness.copy_tree(demo, boards)
            with d.start(argv, cwd=d.home, env=env) as app:
                app.wait_window()
                harness.wait_until(lambda: app.proc.poll() is None and
                                   app.title().startswith("KORVANEX LIBRARY EDITOR"), "the frame")
                app.key_and_wait("o")
                app.key("Home", "Down", "Down")
                app.key_and_wait("Return")
                app.key("Return")
                harness.wait_until(lambda: " - tezo - " in app.title() or
                                   app.title().endswith(" - tezo"), "the chosen folder in the title")
                harness.wait_until(lambda: d.settings().get("folder") == boards,
                                   "the folder in the settings")
                app.close_window()
                check.equal(app.wait_exit(), 0, "the data set opened through the browser")

            # A discarded set looked at (a folder named) is not remembered.
            state = os.path.join(d.home, "state")
            discarded = os.path.join(state, "korvlib", "backup", "discarded-20270103-040000")
            harness.copy_tree(demo, discarded)
            with d.start(argv + [discarded], cwd=d.home,
                         env=dict(env, XDG_STATE_HOME=state)) as app:
                app.wait_window()
                harness.wait_until(lambda: "discarded-" in app.title(), "the set in the title")
                app.close_window()
                check.equal(app.wait_exit(), 0, "the discarded set is looked at")
            kept = open(d.settings_file(), encoding="utf-8").read()
            check.that("backup" not in kept,
                       "a folder of the backup area is neither the last nor a recent one")

            # The next start without the last folder lists the last data sets opened, the
            # newest first: 1 is the one the browser opened.
            text = [l for l in kept.splitlines() if not l.startswith("folder")]
            with open(d.settings_file(), "w", encoding="utf-8") as f:
                f.write("\n".join(text) + "\n")
            check.equal([l.split("=", 1)[1].strip() for l in text if l.startswith("recent")],
                        [boards], "the settings list the data set opened")
            with d.start(argv, cwd=d.home, env=env) as app:
                app.wait_window()
                app.shots_taken = 1  # the first start's screenshot is korvlib-0001.png
                _, shot = app.screenshot()
                check.equal((shot.pixel(60, 275), shot.pixel(60, 295)), ((0, 0, 119), (0, 0, 0)),
                            "the frame lists the data set opened")
                app.key("1")
                harness.wait_until(lambda: app.title().endswith(" - tezo") or
                                   " - tezo - " in app.title(), "the first recent one opened")
                app.close_window()
                check.equal(app.wait_exit(), 0, "opened from the recent list")

            # A launcher given the data file (gtk-launch korvlib DIR/tezo.lib, or the Exec
            # line with the file for %f) opens its folder.
            full = [w.replace("%f", os.path.join(boards, "tezo.lib"))
                    for w in shlex.split(entry_exec(os.path.join(usr, "share/applications/"
                                                                "korvlib.desktop")))]
            with d.start(full, cwd=d.home, env=env) as app:
                app.wait_window()
                harness.wait_until(lambda: app.title().endswith(" - tezo") or
                                   " - tezo - " in app.title(), "the data file's folder opened")
                app.close_window()
                check.equal(app.wait_exit(), 0, "the data file's folder was the data folder")

            # From a terminal, in a folder without a data set: nothing has changed.
            empty = os.path.join(d.home, "empty")
            os.mkdir(empty)
            code, shown, err = from_terminal(argv, empty, dict(d.env, **env))
            check.equal(code, 1, "from a terminal: exit 1, no frame")
            check.that(shown.endswith("[ ERROR ]  System File Not Found .. "),
                       "from a terminal: the console text last: %r" % shown[-60:])
            check.that(err.startswith("\nkorvlib: %s/tezo.sys not found, there is no data set in"
                                      % empty), "from a terminal: the advice: %r" % err)
    check.finish()


if __name__ == "__main__":
    harness.run_scenario(main)
