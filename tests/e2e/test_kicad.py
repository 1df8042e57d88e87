"""The KiCad subcommands of the real korvlib, run as processes without a display: the help
of export and import, the demo's DIP8 at its real size, the footprint associations on
standard output, and the import of KiCad's own footprints with its exit statuses."""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEMO = os.path.join(SOURCE, "examples", "demo")
FIXTURES = os.path.join(SOURCE, "tests", "kicad", "fixtures.pretty")


def run(korvlib, args, cwd):
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        env.pop(name, None)
    return subprocess.run([korvlib] + args, cwd=cwd, env=env, capture_output=True, text=True,
                          timeout=harness.WAIT_S, stdin=subprocess.DEVNULL)


def main():
    korvlib = harness.korvlib_path()
    check = harness.Checks()
    with tempfile.TemporaryDirectory(prefix="korv-kicad-") as tmp:
        tmp = os.path.realpath(tmp)
        for sub, word in (("export", "default pitch is 1.27 mm"), ("import", "Exit status:")):
            r = run(korvlib, [sub, "kicad", "--help"], tmp)
            check.equal((r.returncode, r.stderr), (0, ""), sub + " --help: exit 0, quiet")
            check.that(word in r.stdout, "%s --help says %r" % (sub, word))

        r = run(korvlib, ["export", "kicad", DEMO, "-o", "demo.pretty"], tmp)
        check.equal(r.returncode, 0, "export kicad of the demo: exit 0")
        with open(os.path.join(tmp, "demo.pretty", "DIP8.kicad_mod")) as f:
            dip = f.read()
        for at in ("(at 0 0)", "(at 0 2.54)", "(at 0 7.62)", "(at 7.62 7.62)", "(at 7.62 0)"):
            check.that(at in dip, "the demo's DIP8 has a pad %s: 2.54 mm apart, rows 7.62" % at)
        r = run(korvlib, ["export", "kicad", DEMO, "-o", "demo.pretty", "--dry-run"], tmp)
        check.that(r.returncode == 0 and r.stdout.endswith(
            ": 34 replaced, 0 added; nothing was written (--dry-run)\n"),
            "export kicad --dry-run into the same folder: %r" % r.stdout[-80:])

        r = run(korvlib, ["export", "equ", DEMO, "-o", "-", "--library", "korvanex"], tmp)
        lines = r.stdout.splitlines()
        check.equal((r.returncode, lines[1]), (0, "'74LS00' 'korvanex:DIP14'"),
                    "export equ -o -: the associations on standard output")

        check.equal(run(korvlib, ["init", "lib"], tmp).returncode, 0, "init lib")
        r = run(korvlib, ["import", "kicad", FIXTURES, "lib"], tmp)
        check.equal(r.returncode, 1, "import kicad of KiCad's footprints: some refused, exit 1")
        refused = [l for l in r.stderr.splitlines() if ": refused: " in l]
        check.equal(len(refused), 3, "one line for each refused footprint")
        check.that(" CONN2" in run(korvlib, ["list", "units", "lib"], tmp).stdout,
                   "CONN-2 is named CONN2")
        units = run(korvlib, ["list", "units", "lib"], tmp).stdout
        check.that(" DIP8" in units and " PINHDR2X3" in units,
                   "the unit list has the imported units")
        r = run(korvlib, ["import", "kicad", os.path.join(FIXTURES, "DIP8.kicad_mod"), "lib"],
                tmp)
        check.equal(r.returncode, 1, "importing DIP8 again adds nothing: exit 1 (refused)")
    check.finish()


if __name__ == "__main__":
    harness.run_scenario(main)
