"""The subcommands of the real korvlib, run without a display: init writes the template and
never overwrites, check reports and ends with 0, 1 or 2 (the shipped demo passes --strict), list writes what the editor's own
LIST LIBRARY and LIST UNIT send to the printer (the editor run under Xvfb with its printer
going to a file), export writes the footprints and the table. A start-up failure under a
display shows its text in a message box when no terminal shows the console (a folder without
any data file gets the first-run frame instead), and not when one
does."""

import json
import os
import pty
import select
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEMO = os.path.join(SOURCE, "examples", "demo")
TEMPLATE = os.path.join(SOURCE, "examples", "template")
NAMES = ("tezo.sys", "tezo.lib", "tezo.unt", "tezo.nam")


def run(korvlib, args, cwd, env):
    return subprocess.run([korvlib] + args, cwd=cwd, env=env, capture_output=True,
                          timeout=harness.WAIT_S, stdin=subprocess.DEVNULL)


def no_display_env():
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        env.pop(name, None)
    return env


def subcommands(korvlib, check, tmp):
    env = no_display_env()
    new = os.path.join(tmp, "new")
    r = run(korvlib, ["init", new], tmp, env)
    check.equal(r.returncode, 0, "init: exit 0")
    for name in NAMES:
        with open(os.path.join(new, name), "rb") as a, open(os.path.join(TEMPLATE, name), "rb") as b:
            check.that(a.read() == b.read(), "init: %s is the template's" % name)
    check.that(os.path.isdir(os.path.join(new, "err")), "init: the work folder err/ is made")
    before = harness.snapshot_files(new)
    r = run(korvlib, ["init", new], tmp, env)
    check.equal(r.returncode, 1, "init again: exit 1")
    check.equal(harness.snapshot_files(new), before, "init again: nothing overwritten")

    r = run(korvlib, ["check", new], tmp, env)
    check.equal((r.returncode, r.stdout.decode()), (0, "checked %s: no findings\n" % new),
                "check of the new data set: clean")
    demo = os.path.join(tmp, "demo")
    shutil.copytree(DEMO, demo)
    r = run(korvlib, ["check", "demo", "--strict", "--format", "json"], tmp, env)
    found = json.loads(r.stdout.decode())
    check.equal(r.returncode, 0, "check --strict of the demo: exit 0 (no finding at all)")
    check.equal([f.get("summary", {}).get("errors") for f in found], [0],
                "check of the demo as JSON: the summary alone, 0 errors")
    check.equal((found[-1]["summary"]["warnings"], found[-1]["summary"]["status"]), (0, 0),
                "check of the demo as JSON: 0 warnings, status 0")
    r = run(korvlib, ["check", tmp], tmp, env)
    check.equal(r.returncode, 2, "check of a folder without a data set: exit 2")

    # The listings, kept for the comparison with the editor's printer.
    listings = b""
    for what in ("library", "units"):
        r = run(korvlib, ["list", what, demo], tmp, env)
        check.equal(r.returncode, 0, "list %s: exit 0" % what)
        listings += r.stdout
        out = os.path.join(tmp, what + ".txt")
        with open(out, "wb") as f:
            f.write(b"old text that must go" * 1000)
        r = run(korvlib, ["list", what, demo, "-o", out], tmp, env)
        with open(out, "rb") as f:
            check.that(r.returncode == 0 and f.read() == run(korvlib, ["list", what, demo], tmp,
                                                               env).stdout,
                       "list %s -o FILE: the same bytes, the old file replaced" % what)

    pretty = os.path.join(tmp, "demo.pretty")
    r = run(korvlib, ["export", "kicad", demo, "-o", pretty], tmp, env)
    check.equal(r.returncode, 0, "export kicad: exit 0")
    files = sorted(os.listdir(pretty))
    check.equal(len(files), 34, "export kicad: one footprint for each of the demo's 34 units")
    with open(os.path.join(pretty, "DIP8.kicad_mod")) as f:
        check.that(f.read().startswith('(footprint "DIP8" (version 20211014)'),
                   "export kicad: DIP8.kicad_mod is a footprint named DIP8")
    csv = os.path.join(tmp, "demo.csv")
    r = run(korvlib, ["export", "csv", demo, "-o", csv], tmp, env)
    with open(csv, "rb") as f:
        rows = f.read().split(b"\r\n")
    check.equal((r.returncode, rows[0], rows[1]),
                (0, b"entry,name,type,unit_slot,unit_name,footprint",
                 b"1,74LS00,CAMPAT,1,DIP14,DIP14"), "export csv: the header and the first entry")
    check.equal(harness.snapshot_files(demo), harness.snapshot_files(DEMO),
                "no data file written by any subcommand")
    return demo, listings


def printed_by_the_editor(korvlib, check, tmp, demo):
    """The bytes the editor's LIST LIBRARY and LIST UNIT send to the printer."""
    printer = os.path.join(tmp, "printer.out")
    with harness.Display() as d:
        with d.start([korvlib, demo], cwd=tmp, env={"KORVANEX_PRINTER": "file:" + printer}) as app:
            app.wait_window()
            harness.wait_until(lambda: app.grab_screen().pixel(639, 31) == (0, 0, 119),
                               "the main menu")
            app.wait_still()
            app.key("Down", "Down", "Return")  # LIST LIBRARY
            harness.wait_until(lambda: os.path.exists(printer) and
                               open(printer, "rb").read().count(b"\f") == 1, "the library list")
            app.wait_still()
            app.key("Down", "Return")  # LIST UNIT
            harness.wait_until(lambda: open(printer, "rb").read().count(b"\f") == 2,
                               "the unit list")
            app.wait_still()
            app.key("Escape")
            check.equal(app.wait_exit(), 0, "the editor on DIR: exit 0")
    with open(printer, "rb") as f:
        return f.read()


def edit_in_dir(korvlib, check, tmp):
    """korvlib DIR from another folder: ERROR ADD reads the work folder of DIR's tezo.sys
    (err\\ inside DIR), and the library is written back into DIR."""
    data = os.path.join(tmp, "edit")
    shutil.copytree(DEMO, data)
    before = harness.snapshot_files(data)
    with harness.Display() as d:
        with d.start([korvlib, "edit"], cwd=tmp) as app:
            app.wait_window()
            harness.wait_until(lambda: app.grab_screen().pixel(639, 31) == (0, 0, 119),
                               "the main menu")
            app.wait_still()
            app.key_and_wait("Return")  # EDIT  LIBRARY
            app.key_and_wait("e")       # ERROR ADD: the error lists of DIR's work folder
            app.key_and_wait("Return")  # the first (and only) one, sample.err
            app.key_and_wait("Escape")  # back to the main menu, the library changed
            app.key_and_wait("Escape")  # "REPLACE LIBRARY FILE  [Y] or [N]"
            app.key("y")
            check.equal(app.wait_exit(), 0, "the editor on DIR after an import: exit 0")
    after = harness.snapshot_files(data)
    added = [l.split()[-1] for l in after["tezo.lib"].split(b"\r\n")[109:] if l]
    check.equal(added, [b"74HC14", b"LM317T", b"SN75176BP", b"2SK30ATM-GR"],
                "DIR/err/sample.err imported into DIR/tezo.lib")
    check.equal(after["tezo.lib"][:8], b"     113", "DIR/tezo.lib counts the four new entries")
    check.equal({n: after[n] for n in after if n != "tezo.lib"},
                {n: before[n] for n in before if n != "tezo.lib"}, "the other files of DIR untouched")
    check.that(not any(os.path.exists(os.path.join(tmp, n)) for n in NAMES),
               "no data file in the folder korvlib was started from")


def message_box(d):
    """The window id of the start-up failure's message box, or None. (xdotool does not match
    the UTF-8 title that SDL gives the box, so the window tree is read instead.)"""
    out = subprocess.run(["xwininfo", "-root", "-tree"], env=d.env, capture_output=True,
                         text=True, timeout=harness.WAIT_S).stdout
    for line in out.splitlines():
        if '"KORVANEX LIBRARY EDITOR - start-up failed"' in line:
            return line.split()[0]
    return None


def failure_under_a_display(korvlib, check, tmp):
    empty = os.path.join(tmp, "empty")
    os.mkdir(empty)
    advice = ("korvlib: %s/tezo.sys not found, there is no data set in %s; korvlib init %s "
              "creates a new data set" % (empty, empty, empty))
    # A folder with a data file that does not load (tezo.sys missing).
    partial = os.path.join(tmp, "partial")
    os.mkdir(partial)
    open(os.path.join(partial, "tezo.lib"), "wb").close()
    with harness.Display() as d:
        # No terminal: the text waits in a message box until it is closed.
        with d.start([korvlib, partial], cwd=tmp) as app:
            box = harness.wait_until(lambda: message_box(d), "the message box")
            check.that(app.proc.poll() is None, "no terminal: the program waits at its message box")
            d.xdotool("windowfocus", "--sync", box)
            app.key("Return")
            check.equal(app.wait_exit(), 1, "no terminal: exit 1 once the box is closed")
            check.equal(app.output()[-1], "[ ERROR ]  System File Not Found .. ",
                        "no terminal: the console text as the system writes it")
            check.that(app.errors()[-1].startswith("korvlib: %s/tezo.sys not found" % partial),
                       "no terminal: the line of advice: %r" % app.errors()[-1:])
        # No terminal and no data file at all: the frame offers a new data set there
        # instead of a box; Quit (q) ends with 0 and writes nothing.
        with d.start([korvlib, empty], cwd=tmp) as app:
            app.wait_window()
            check.that(message_box(d) is None, "no terminal, an empty folder: no message box")
            harness.wait_until(lambda: app.title().startswith("KORVANEX LIBRARY EDITOR"),
                               "the frame")
            app.key("q")
            check.equal(app.wait_exit(), 0, "no terminal, an empty folder: Quit in the frame")
            check.equal(os.listdir(empty), [], "Quit writes nothing into the folder")
        # A terminal: no box, the advice on a line of its own after the console text.
        master, slave = pty.openpty()
        proc = subprocess.Popen([korvlib, empty], cwd=tmp, env=d.env, stdin=slave, stdout=slave,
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
        err = proc.stderr.read().decode()
        check.equal(code, 1, "a terminal: exit 1 without a box")
        check.that(shown.decode("utf-8", "replace").endswith("[ ERROR ]  System File Not Found .. "),
                   "a terminal: the console text last")
        check.equal(err, "\n" + advice + "\n", "a terminal: the advice after a line end")


def main():
    korvlib = harness.korvlib_path()
    check = harness.Checks()
    with tempfile.TemporaryDirectory(prefix="korv-sub-") as tmp:
        tmp = os.path.realpath(tmp)
        demo, listings = subcommands(korvlib, check, tmp)
        if all(shutil.which(t) for t in ("Xvfb", "xdotool", "xwininfo")):
            check.equal(printed_by_the_editor(korvlib, check, tmp, demo), listings,
                        "list library + list units: the bytes the editor's printer got")
            edit_in_dir(korvlib, check, tmp)
            failure_under_a_display(korvlib, check, tmp)
        else:
            print("Xvfb, xdotool or xwininfo missing: the runs under a display are left out")
    check.finish()


if __name__ == "__main__":
    harness.run_scenario(main)
