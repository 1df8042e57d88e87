"""Real git with the set-up the README gives (one line of .gitattributes, a git config line
naming `korvlib show --textconv --no-names` as the textconv): git log -p and git diff of a commit
that renames an entry in tezo.lib and moves a pin in tezo.unt show exactly those records as
readable lines, and so does git diff of the same kind of change not yet committed (where git
hands korvlib the working file itself for one side)."""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEMO = os.path.join(SOURCE, "examples", "demo")


def changed_lines(patch):
    """The - and + lines of a patch, without its file headers."""
    return [l for l in patch.splitlines()
            if l[:1] in ("-", "+") and not l.startswith(("---", "+++"))]


def replace_in(path, old, new):
    with open(path, "rb") as f:
        data = f.read()
    if old not in data:
        raise AssertionError("%r not in %s" % (old, path))
    with open(path, "wb") as f:
        f.write(data.replace(old, new, 1))


def main():
    korvlib = harness.korvlib_path()
    check = harness.Checks()
    with tempfile.TemporaryDirectory(prefix="korv-git-") as tmp:
        tmp = os.path.realpath(tmp)
        repo = os.path.join(tmp, "lib")
        shutil.copytree(DEMO, repo, ignore=shutil.ignore_patterns("*.cpp"))
        env = harness.git_env(tmp)

        def git(*args):
            r = subprocess.run(["git"] + list(args), cwd=repo, env=env, capture_output=True,
                               text=True, timeout=harness.WAIT_S)
            if r.returncode != 0:
                raise AssertionError("git %s: %s" % (" ".join(args), r.stderr))
            return r.stdout

        git("init", "-q")
        with open(os.path.join(repo, ".gitattributes"), "w") as f:
            f.write("tezo.* diff=korvlib\n")
        # The README's line, with the program of this build in place of the installed one.
        git("config", "diff.korvlib.textconv", korvlib + " show --textconv --no-names")
        git("add", ".")
        git("commit", "-q", "-m", "the demo")

        lib = os.path.join(repo, "tezo.lib")
        unt = os.path.join(repo, "tezo.unt")
        replace_in(lib, b"      28       1         74LS08", b"      28       1         74HC08")
        replace_in(unt, b"  3  0 20  0  0  0  0  0  0  0  2  0  4  0",
                   b"  3  0 20  0  0  0  0  0  0  0  2  0  4  2")
        git("commit", "-q", "-a", "-m", "74HC08, TO92 pin 3")
        want = ["-entry 74LS08           CAMPAT     unit 1",
                "+entry 74HC08           CAMPAT     unit 1",
                "-unit  20   3 pins: 0,0 2,0 4,0",
                "+unit  20   3 pins: 0,0 2,0 4,2"]
        log = git("log", "-p", "-1")
        check.equal(changed_lines(log), want, "git log -p: the renamed entry and the moved pin")
        check.equal(changed_lines(git("diff", "HEAD~1", "HEAD")), want,
                    "git diff HEAD~1 HEAD: the same lines")
        check.that("@@" in log and "entry 74LS04" in log,
                   "git log -p: the records around a change are shown as context")

        # Not yet committed: git gives korvlib the working file for the new side.
        replace_in(unt, b"  3  0 20  0  0  0  0  0  0  0  2  0  4  2",
                   b"  3  0 20  0  0  0  0  0  0  0  2  0  6  2")
        check.equal(changed_lines(git("diff")),
                    ["-unit  20   3 pins: 0,0 2,0 4,2", "+unit  20   3 pins: 0,0 2,0 6,2"],
                    "git diff of the working file: only the moved pin")
        # Without the set-up the same change is a line of fixed-width numbers.
        raw = subprocess.run(["git", "-c", "diff.korvlib.textconv=", "diff", "--no-textconv"],
                             cwd=repo, env=env, capture_output=True, text=True,
                             timeout=harness.WAIT_S).stdout
        check.that("  3  0 20  0  0  0  0  0  0  0  2  0  6  2" in raw,
                   "without textconv git shows the raw numbers")
    check.finish()


if __name__ == "__main__":
    harness.run_scenario(main)
