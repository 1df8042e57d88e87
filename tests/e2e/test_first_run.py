"""From the desktop menu to work: the installed program started from its desktop entry as a
launcher starts it (no terminal, in the home folder, no settings yet) shows the first-run
frame; "Try the demo" (its key T) copies the installed demo under the documents folder and
opens it; the next start from the menu opens that folder again without a question; Quit
makes nothing. From a terminal the same start still ends with the console text, the advice
and status 1."""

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
                check.equal((shot.pixel(300, 111), shot.pixel(60, 160), shot.pixel(60, 202),
                             shot.pixel(60, 244)), (WHITE, LIGHT_BLUE, LIGHT_BLUE, LIGHT_BLUE),
                            "the first start shows the frame with its three buttons")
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
                app.key("q")
                check.equal(app.wait_exit(), 0, "Quit in the frame ends with 0")
                check.equal(app.output(), [], "Quit loads nothing")
            check.equal(sorted(os.listdir(os.path.join(d.home, "Documents"))), before,
                        "Quit makes no folder")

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
