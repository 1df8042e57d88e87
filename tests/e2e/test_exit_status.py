"""The exit statuses of every subcommand of the real korvlib, as the README and the man page
give them: 0 it did what was asked, 1 it found what fails (an error, a difference) or could
not write its output, 2 it could not run (a usage error, data that cannot be read). Also:
`-o -` is standard output wherever the output is one stream, and a full standard output
(/dev/full) is said with the system's reason and ends with 1."""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEMO = os.path.join(SOURCE, "examples", "demo")

# Subcommand: the arguments after its name that end with 0, with 1 and with 2 (None: that
# status is tested elsewhere). The folders: good (the demo, which passes check --strict),
# bad (an entry bound to an empty slot), missing (no such folder), notdir (a plain file, so
# notdir/x cannot be written).
TABLE = {
    "init": (["new"], ["good"], ["new2", "--strict"]),
    "check": (["good", "--strict"], ["bad"], ["missing"]),
    "list library": (["good"], ["good", "-o", "notdir/x.txt"], ["missing"]),
    "list units": (["good", "-o", "units.txt"], ["good", "-o", "notdir/x.txt"], ["missing"]),
    "export kicad": (["good", "-o", "out.pretty"], ["good", "-o", "notdir/x.pretty"],
                     ["missing", "-o", "out2.pretty"]),
    "export csv": (["good"], ["good", "-o", "notdir/x.csv"], ["missing"]),
    "export equ": (["good", "-o", "demo.equ", "--library", "DEMO"],
                   ["good", "-o", "notdir/x.equ", "--library", "DEMO"],
                   ["missing", "--library", "DEMO"]),
    "import kicad": (None, None, ["missing.pretty", "good2", "--dry-run"]),
    "diff": (["good", "good"], ["good", "bad"], ["good", "missing"]),
    # show writes standard output only: its 1 is the full standard output below.
    "show": (["good/tezo.lib"], None, ["missing/tezo.lib"]),
    "catalogue": (["good", "-o", "c.pdf"], ["good", "-o", "notdir/c.pdf"], ["missing", "-o", "c.pdf"]),
    # The driver writes its result into OURS: each run has files of its own (made below).
    "merge": (["m/base.lib", "m/ours.lib", "m/theirs.lib"],
              ["m/base.lib", "m/left.lib", "m/right.lib"],
              ["missing/tezo.lib", "m/ours.lib", "m/theirs.lib"]),
}

# Commands whose standard output is the result, for the /dev/full and -o - checks.
TO_STDOUT = [
    ["list", "library", "good"], ["list", "units", "good"], ["export", "csv", "good"],
    ["show", "good/tezo.unt"], ["diff", "good", "bad"], ["check", "bad"],
    ["check", "good", "--format", "json"], ["--help"], ["check", "--help"],
    ["diff", "good", "bad", "--format", "json"], ["--version"], ["help", "export"],
    ["export", "--help"],
]
ONE_STREAM = [["list", "library", "good"], ["list", "units", "good"], ["export", "csv", "good"]]


def run(korvlib, args, cwd, stdout=subprocess.PIPE):
    return subprocess.run([korvlib] + args, cwd=cwd, stdout=stdout, stderr=subprocess.PIPE,
                          timeout=harness.WAIT_S, stdin=subprocess.DEVNULL)


def hooked(korvlib, name, tmp):
    """False when this build names the subcommand in its help but does not run it yet."""
    r = run(korvlib, name.split() + ["missing-folder-xyz"], tmp)
    return b"is not part of this build" not in r.stderr


def main():
    korvlib = harness.korvlib_path()
    check = harness.Checks()
    with tempfile.TemporaryDirectory(prefix="korv-exit-") as tmp:
        tmp = os.path.realpath(tmp)
        shutil.copytree(DEMO, os.path.join(tmp, "good"))
        shutil.copytree(DEMO, os.path.join(tmp, "good2"))
        shutil.copytree(DEMO, os.path.join(tmp, "bad"))
        lib = os.path.join(tmp, "bad", "tezo.lib")
        with open(lib, "rb") as f:
            text = f.read()
        # Entry 1 bound to slot 9, which holds no unit: an error of check, a change of diff.
        wrong = text.replace(b"      28       1         74LS00", b"      28       9         74LS00")
        check.that(wrong != text, "the bad copy differs from the demo")
        with open(lib, "wb") as f:
            f.write(wrong)
        with open(os.path.join(tmp, "notdir"), "w") as f:
            f.write("a file, not a folder\n")
        # Three versions of a library for merge: one side unchanged, and two renames of one
        # entry (a conflict).
        os.mkdir(os.path.join(tmp, "m"))
        for name, data in (("base", text), ("ours", text), ("theirs", wrong), ("left", text.replace(
                b"         74LS00", b"         74HC00")), ("right", text.replace(
                b"         74LS00", b"         74F00 "))):
            with open(os.path.join(tmp, "m", name + ".lib"), "wb") as f:
                f.write(data)

        # Every subcommand the help lists has its row.
        listed = subprocess.run([korvlib, "--help"], capture_output=True, text=True,
                                timeout=harness.WAIT_S).stdout
        names = [n for n in TABLE]
        for line in listed.splitlines():
            words = line.replace("Usage:", "").split()
            if len(words) >= 2 and words[0] == "korvlib" and words[1][0].islower():
                name = words[1] if words[1] not in ("list", "export", "import") else \
                    " ".join(words[1:3])
                if name != "help":  # the help itself
                    check.that(name in TABLE, "the table has a row for %s" % name)

        for name in names:
            if not hooked(korvlib, name, tmp):
                print("note: %s is not run by this build; its row is left out" % name)
                continue
            for status, args in enumerate(TABLE[name]):
                if args is None:
                    continue
                want = status
                r = run(korvlib, name.split() + args, tmp)
                check.equal(r.returncode, want, "korvlib %s %s: exit %d (stderr %r)" %
                            (name, " ".join(args), want, r.stderr.decode()[-200:]))
                if want == 1 and "notdir/" in " ".join(args):
                    check.that(b"notdir/" in r.stderr and b"Not a directory" in r.stderr,
                               "%s: the file and the system's reason said: %r" %
                               (name, r.stderr.decode()))
            r = run(korvlib, name.split() + ["--frobnicate"], tmp)
            check.equal(r.returncode, 2, "korvlib %s --frobnicate: a usage error, exit 2" % name)
            r = run(korvlib, name.split() + ["--help"], tmp)
            check.equal((r.returncode, r.stdout.decode().split(" ")[:2]),
                        (0, ["usage:", "korvlib"]), "korvlib %s --help: its usage, exit 0" % name)

        for args in TO_STDOUT:
            with open("/dev/full", "wb") as full:
                r = run(korvlib, args, tmp, stdout=full)
            err = r.stderr.decode()
            check.equal(r.returncode, 1, "korvlib %s > /dev/full: exit 1" % " ".join(args))
            check.that("standard output: No space left on device" in err,
                       "korvlib %s > /dev/full: the reason said: %r" % (" ".join(args), err))

        for args in ONE_STREAM:
            plain = run(korvlib, args, tmp)
            dash = run(korvlib, args + ["-o", "-"], tmp)
            out = os.path.join(tmp, "one-stream.out")
            to_file = run(korvlib, args + ["-o", out], tmp)
            with open(out, "rb") as f:
                written = f.read()
            check.that(plain.returncode == dash.returncode == to_file.returncode == 0 and
                       plain.stdout == dash.stdout == written and len(written) > 0,
                       "korvlib %s: no -o, -o - and -o FILE give the same bytes" % " ".join(args))
            check.that(not os.path.exists(os.path.join(tmp, "-")), "no file named - is made")
    check.finish()


if __name__ == "__main__":
    harness.run_scenario(main)
