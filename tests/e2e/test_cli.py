"""The command line of the real korvlib: --help and --version print and end with 0, any
other argument is ignored with a warning, and without a display start-up says so in the
program's own words and nothing else: no line of the window system's libraries, whether
no display is named or the one named cannot be opened."""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402


def run(korvlib, args, cwd, env):
    return subprocess.run([korvlib] + args, cwd=cwd, env=env, capture_output=True,
                          timeout=harness.WAIT_S, stdin=subprocess.DEVNULL)


def main():
    korvlib = os.environ.get("KORV_E2E_KORVLIB")
    if not korvlib or not os.path.exists(korvlib):
        print("KORV_E2E_KORVLIB does not name the program")
        return 1
    korvlib = os.path.abspath(korvlib)
    check = harness.Checks()
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"):
        env.pop(name, None)
    with tempfile.TemporaryDirectory(prefix="korv-cli-") as tmp:
        r = run(korvlib, ["--help"], tmp, env)
        text = r.stdout.decode()
        lines = text.splitlines()
        check.equal(r.returncode, 0, "--help ends with 0")
        check.that(0 < len(lines) <= 24 and all(len(l) < 80 for l in lines),
                   "--help fits one screen: %d lines, widest %d" %
                   (len(lines), max((len(l) for l in lines), default=0)))
        for word in ("Usage: korvlib", "tezo.lib", "tezo.unt", "tezo.nam", "tezo.sys", "F12",
                     "Ctrl+F10", "Ctrl+F5", "Alt+Enter"):
            check.that(word in text, "--help mentions " + word)

        r = run(korvlib, ["--version"], tmp, env)
        check.equal(r.returncode, 0, "--version ends with 0")
        check.that(r.stdout.decode().startswith("korvlib ") and len(r.stdout.splitlines()) == 1,
                   "--version prints one line: %r" % r.stdout.decode())

        # Start-up without a display: the system's own message, exit code 0, no file.
        r = run(korvlib, ["--frobnicate"], tmp, env)
        check.equal(r.returncode, 0, "no display: exit code 0")
        check.equal(r.stdout.decode(), "Error GraphMode MisMatch...",
                    "no display: the graphics error on the console")
        err = r.stderr.decode()
        check.that("ignoring argument '--frobnicate'" in err,
                   "an unknown argument is named in a warning: %r" % err.splitlines()[:1])
        check.equal(os.listdir(tmp), [], "no file written")

        # Nothing but the program's message, with no display named and with one that is
        # not there (no XDG_RUNTIME_DIR either, which the Wayland library complains about).
        for what, extra in (("no display named", {}), ("a display that is not there",
                                                       {"DISPLAY": ":97"})):
            r = run(korvlib, [], tmp, dict(env, **extra))
            check.equal((r.stdout.decode(), r.stderr.decode(), r.returncode),
                        ("Error GraphMode MisMatch...", "", 0),
                        what + ": the program's message is the only output")
    check.finish()


if __name__ == "__main__":
    harness.run_scenario(main)
