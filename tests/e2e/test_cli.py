"""The command line of the real korvlib: --help and --version print and end with 0; an
unknown option or a missing argument prints the usage on standard error and ends with 2;
a start-up that fails keeps the system's console text, adds one line naming the file and
what to do, and ends with 1."""

import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402


def run(korvlib, args, cwd, env):
    return subprocess.run([korvlib] + args, cwd=cwd, env=env, capture_output=True,
                          timeout=harness.WAIT_S, stdin=subprocess.DEVNULL)


def absent_display():
    """A display name that no X server of this machine answers to (other tests start their
    own servers at the same time, so no fixed number will do)."""
    for n in range(97, 1000):
        taken = ("/tmp/.X11-unix/X%d" % n, "/tmp/.X%d-lock" % n)
        if not any(os.path.exists(p) for p in taken):
            return ":%d" % n
    raise AssertionError("every display number from 97 to 999 is taken")


def main():
    korvlib = harness.korvlib_path()
    check = harness.Checks()
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"):
        env.pop(name, None)
    with tempfile.TemporaryDirectory(prefix="korv-cli-") as tmp:
        tmp = os.path.realpath(tmp)
        for flag in ("--help", "-h"):
            r = run(korvlib, [flag], tmp, env)
            text = r.stdout.decode()
            lines = text.splitlines()
            check.equal(r.returncode, 0, flag + " ends with 0")
            check.that(0 < len(lines) <= 24 and all(len(l) < 80 for l in lines),
                       "%s fits one screen: %d lines, widest %d" %
                       (flag, len(lines), max((len(l) for l in lines), default=0)))
            for word in ("Usage: korvlib", "tezo.lib", "tezo.unt", "tezo.nam", "tezo.sys", "F12",
                         "Ctrl+F10", "Ctrl+F5", "Alt+Enter", "korvlib init", "korvlib check",
                         "korvlib list library", "korvlib list units", "korvlib export kicad",
                         "korvlib export csv", "korvlib diff", "korvlib show",
                         "korvlib help [SUBCOMMAND]", "korvlib merge"):
                check.that(word in text, flag + " mentions " + word)

        for flag in ("--version", "-V"):
            r = run(korvlib, [flag], tmp, env)
            check.equal(r.returncode, 0, flag + " ends with 0")
            check.that(re.fullmatch(r"korvlib \d+\.\d+\.\d+\n", r.stdout.decode()) is not None,
                       "%s prints one line: %r" % (flag, r.stdout.decode()))

        # Usage errors: the reason after the subcommand it concerns, then that subcommand's
        # usage (the general one when none is named), on standard error, status 2.
        general = "usage: korvlib [DIR]                     edit the data set in DIR (or here)"
        for args, reason, usage in (
                (["--frobnicate"], "korvlib: unknown option '--frobnicate'", general),
                (["check", "--bogus"], "korvlib check: unknown option '--bogus'",
                 "usage: korvlib check [DIR] [--strict] [-q] [--format text|json]"),
                (["check", "-o"], "korvlib check: check takes no option -o",
                 "usage: korvlib check [DIR] [--strict] [-q] [--format text|json]"),
                (["list"], "korvlib list: list needs what to list: library or units",
                 "usage: korvlib list library [DIR]        the library listing, as printed"),
                (["list", "parts"], "korvlib list: list takes library or units, not 'parts'",
                 "usage: korvlib list library [DIR]        the library listing, as printed"),
                (["export", "kicad", "."], "korvlib export kicad: export kicad needs -o OUT.pretty",
                 "usage: korvlib export kicad [DIR] -o OUT.pretty [--pitch MM] [--drill MM] "
                 "[--pad MM] [--dry-run]"),
                (["check", "--format", "xml"],
                 "korvlib check: --format takes text or json, not 'xml'",
                 "usage: korvlib check [DIR] [--strict] [-q] [--format text|json]"),
                (["check", "a", "b"], "korvlib check: unexpected argument 'b'",
                 "usage: korvlib check [DIR] [--strict] [-q] [--format text|json]"),
                (["a", "b"], "korvlib: unexpected argument 'b'", general),
                (["-o", "x"], "korvlib: the editor takes no option -o", general)):
            r = run(korvlib, args, tmp, env)
            err = r.stderr.decode().splitlines()
            check.equal(r.returncode, 2, "%s ends with 2" % " ".join(args))
            check.equal(err[:2], [reason, usage],
                        "%s: the reason, then the usage" % " ".join(args))
            check.equal(r.stdout, b"", "%s prints nothing on standard output" % " ".join(args))
        check.equal(os.listdir(tmp), [], "no file written by a usage error")

        # Start-up without a display: the system's own message, status 1, one line of advice.
        r = run(korvlib, [], tmp, env)
        check.equal(r.returncode, 1, "no display: exit code 1")
        check.equal(r.stdout.decode(), "Error GraphMode MisMatch...",
                    "no display: the graphics error on the console, as the system writes it")
        check.equal(r.stderr.decode().splitlines()[-1],
                    "korvlib: no window could be opened: no display is named (DISPLAY and "
                    "WAYLAND_DISPLAY are not set); start korvlib from a desktop session, or set "
                    "DISPLAY to a running X server; korvlib check, list and export work without "
                    "one (korvlib --help)",
                    "no display: the line of advice names what was tried and what to do")

        # Nothing but the program's message and its advice, with no display named and with
        # one that is not there (no XDG_RUNTIME_DIR either, which the Wayland library
        # complains about): no line of the window system's libraries.
        for what, extra in (("no display named", {}), ("a display that is not there",
                                                       {"DISPLAY": absent_display()})):
            r = run(korvlib, [], tmp, dict(env, **extra))
            err = r.stderr.decode().splitlines()
            check.equal((r.stdout.decode(), r.returncode), ("Error GraphMode MisMatch...", 1),
                        what + ": the program's message on the console, status 1")
            check.that(len(err) == 1 and err[0].startswith("korvlib: no window could be opened"),
                       what + ": the advice is the only other line: %r" % err)
            if "DISPLAY" in extra:
                check.that("on the X display %s (DISPLAY)" % extra["DISPLAY"] in err[0],
                           what + ": the advice names the display tried: %r" % err)

        # A folder that does not exist.
        r = run(korvlib, ["missing"], tmp, env)
        check.equal(r.returncode, 1, "a missing data folder: exit code 1")
        check.equal(r.stderr.decode(),
                    "korvlib: cannot open the folder %s/missing: No such file or directory; "
                    "korvlib init %s/missing creates a new data set there\n" % (tmp, tmp),
                    "a missing data folder: the folder and what to do")
        check.equal(os.listdir(tmp), [], "no file written")
    check.finish()


if __name__ == "__main__":
    harness.run_scenario(main)
