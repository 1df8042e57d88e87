"""Real git with the README's set-up for diff and merge (.gitattributes naming korvlib for
both, the textconv `korvlib show --textconv --no-names`, the merge driver `korvlib merge %O
%A %B %P`), on a copy of the demo:

- git log -p over a history that holds a tezo.lib the loader refuses and one left with
  conflict markers runs to the end with status 0; one part inserted is one added line;
- two branches that each add parts and units (in slots of their own) merge with git merge
  and no conflict, and the merged set passes korvlib check --strict;
- two different renames of one part are a conflict git reports, shown by name in git diff
  and by korvlib check;
- git show HEAD:tezo.lib | korvlib show - works; check --bogus prints check's usage;
  korvlib help export prints export's help."""

import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEMO = os.path.join(SOURCE, "examples", "demo")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def lines_of(data):
    return data.split(b"\r\n")[:-1]


def crlf(lines):
    return b"".join(l + b"\r\n" for l in lines)


def add_part(repo, name, unit, after=None):
    """Adds a part bound to unit to tezo.lib, after the part named after (else at the end)."""
    path = os.path.join(repo, "tezo.lib")
    lines = lines_of(read(path))
    line = b"%8d%8d%15s" % (28, unit, name)
    at = len(lines)
    if after is not None:
        at = next(i for i, l in enumerate(lines) if l.split()[-1:] == [after]) + 1
    lines.insert(at, line)
    lines[0] = b"%8d" % (int(lines[0]) + 1)
    write(path, crlf(lines))


def add_unit(repo, slot, name, pins):
    """Adds a unit in slot to tezo.unt and its name to tezo.nam, in slot order."""
    unt = lines_of(read(os.path.join(repo, "tezo.unt")))
    nums = [len(pins), 0, slot, 0, 0, 0, 0, 0] + [v for p in pins for v in p]
    unit_line = b"".join(b"%3d" % v for v in nums)
    slots = [int(l.split()[2]) for l in unt[1:]]
    at = 1 + sum(1 for s in slots if s < slot)
    unt.insert(at, unit_line)
    unt[0] = b"%5d" % (int(unt[0]) + 1)
    write(os.path.join(repo, "tezo.unt"), crlf(unt))
    nam = lines_of(read(os.path.join(repo, "tezo.nam")))
    pairs = [(int(nam[i]), nam[i + 1]) for i in range(1, len(nam), 2)]
    pairs.append((slot, name))
    pairs.sort()
    write(os.path.join(repo, "tezo.nam"),
          crlf([b"%5d" % len(pairs)] + [x for s, n in pairs for x in (b"%5d" % s, n)]))


def rename_part(repo, old, new):
    path = os.path.join(repo, "tezo.lib")
    data = read(path)
    old_field, new_field = b"%15s" % old, b"%15s" % new
    if old_field not in data:
        raise AssertionError("%r not in tezo.lib" % old)
    write(path, data.replace(old_field, new_field, 1))


def main():
    korvlib = harness.korvlib_path()
    check = harness.Checks()
    with tempfile.TemporaryDirectory(prefix="korv-merge-") as tmp:
        tmp = os.path.realpath(tmp)
        repo = os.path.join(tmp, "lib")
        shutil.copytree(DEMO, repo, ignore=shutil.ignore_patterns("*.cpp"))
        env = harness.git_env(tmp)

        def run(args, **kw):
            return subprocess.run(args, cwd=repo, env=env, capture_output=True,
                                  timeout=harness.WAIT_S, **kw)

        def git(*args, ok=(0,)):
            r = run(["git"] + list(args))
            if r.returncode not in ok:
                raise AssertionError("git %s: %s" % (" ".join(args), r.stderr.decode()))
            return r

        def korv(*args, **kw):
            return run([korvlib] + list(args), **kw)

        git("init", "-q", "-b", "main")
        # The README's lines, with the program of this build in place of the installed one.
        write(os.path.join(repo, ".gitattributes"), b"tezo.* diff=korvlib merge=korvlib\n")
        git("config", "diff.korvlib.textconv", korvlib + " show --textconv --no-names")
        git("config", "merge.korvlib.driver", korvlib + " merge %O %A %B %P")
        git("add", ".")
        git("commit", "-q", "-m", "the demo")
        good = read(os.path.join(repo, "tezo.lib"))

        # One part inserted: one line added, none changed.
        add_part(repo, b"74HC14", 1, after=b"74LS04")
        patch = git("diff").stdout.decode()
        changed = [l for l in patch.splitlines()
                   if l[:1] in "+-" and not l.startswith(("+++", "---"))]
        check.equal(changed, ["+entry 74HC14           CAMPAT     unit 1"],
                    "one inserted part is one added line")
        git("checkout", "-q", "tezo.lib")

        # A history with a refused tezo.lib and a conflicted one.
        lines = lines_of(good)
        write(os.path.join(repo, "tezo.lib"), crlf([b"     200"] + lines[1:]))
        git("commit", "-q", "-a", "-m", "a count line the loader refuses")
        k = next(i for i, l in enumerate(lines) if l.endswith(b"74LS08"))
        write(os.path.join(repo, "tezo.lib"),
              crlf(lines[:k] + [b"<<<<<<< HEAD", lines[k], b"=======",
                                lines[k].replace(b"74LS08", b"74F08 "), b">>>>>>> other"]
                   + lines[k + 1:]))
        git("commit", "-q", "-a", "-m", "a conflict committed")
        write(os.path.join(repo, "tezo.lib"), good)
        git("commit", "-q", "-a", "-m", "mended")
        log = run(["git", "log", "-p"])
        text = log.stdout.decode(errors="replace")
        check.equal(log.returncode, 0, "git log -p over the whole history ends with 0")
        check.that("the demo" in text, "git log -p runs to the first commit")
        check.that(re.search(r"korvlib show: \S*tezo\.lib:\d+: the file ends after \d+ entries, "
                             r"but its count line \(200\) announces 199; its lines as they "
                             r"are:", text) is not None,
                   "the refused file is shown after one line saying why")
        check.that("merge conflict: ours begins: <<<<<<< HEAD" in text,
                   "the conflict markers are named")

        # From a pipe.
        shown = subprocess.run("git show HEAD:tezo.lib | '%s' show -" % korvlib, shell=True,
                               cwd=repo, env=env, capture_output=True, timeout=harness.WAIT_S)
        check.equal(shown.returncode, 0, "git show HEAD:tezo.lib | korvlib show - ends with 0")
        check.that(b"entry 74LS08" in shown.stdout, "the piped library is shown")

        # Two branches, each adding parts and units: no conflict, a set that passes.
        git("checkout", "-q", "-b", "left")
        add_unit(repo, 40, b"SOT23", [(0, 0), (4, 0), (2, 2)])
        add_part(repo, b"BC847", 40, after=b"74LS00")
        add_part(repo, b"BC857", 40)
        git("commit", "-q", "-a", "-m", "left: SOT23 parts")
        git("checkout", "-q", "main")
        add_unit(repo, 41, b"TO220", [(0, 0), (2, 0), (4, 0)])
        add_part(repo, b"LM7805", 41, after=b"74LS04")
        git("commit", "-q", "-a", "-m", "main: a regulator")
        merged = git("merge", "-q", "--no-edit", "left", ok=(0, 1))
        check.equal(merged.returncode, 0, "the two branches merge without a conflict: %s"
                    % merged.stdout.decode() + merged.stderr.decode())
        strict = korv("check", "--strict")
        check.equal(strict.returncode, 0, "the merged set passes check --strict: %s"
                    % strict.stdout.decode())
        names = [l.split()[1] for l in korv("show", "tezo.lib").stdout.decode().splitlines()
                 if l.startswith("entry ")]
        check.that(names.index("LM7805") == names.index("74LS04") + 1
                   and names.index("BC847") == names.index("74LS00") + 1
                   and names[-1] == "BC857",
                   "each side's parts where that side put them: %s" % names[:12])

        # Two renames of one part: a conflict, readable by name.
        git("checkout", "-q", "-b", "other")
        rename_part(repo, b"74LS08", b"74F08")
        git("commit", "-q", "-a", "-m", "other: 74F08")
        git("checkout", "-q", "main")
        rename_part(repo, b"74LS08", b"74HC08")
        git("commit", "-q", "-a", "-m", "main: 74HC08")
        conflict = git("merge", "--no-edit", "other", ok=(0, 1))
        check.equal(conflict.returncode, 1, "two renames of one part: git reports a conflict")
        check.that(b"CONFLICT" in conflict.stdout, "git names the conflicted file")
        diff = git("diff").stdout.decode()
        check.that('entry "74LS08": ours "74HC08"' in diff and 'theirs "74F08"' in diff,
                   "git diff shows the conflict by name: %s" % diff[-400:])
        conflicted = korv("check")
        out = conflicted.stdout.decode()
        check.equal(conflicted.returncode, 2, "check: the conflicted set does not load")
        check.that(re.search(r'tezo\.lib:\d+: error: not loaded: merge conflict at line \d+: '
                             r'entry "74LS08": ours "74HC08" \(kind 28, unit 1\), '
                             r'theirs "74F08" \(kind 28, unit 1\)', out) is not None,
                   "check names the conflict: %s" % out)

        # Usage and help.
        bogus = korv("check", "--bogus")
        check.equal(bogus.returncode, 2, "check --bogus ends with 2")
        check.equal(bogus.stderr.decode().splitlines()[:2],
                    ["korvlib check: unknown option '--bogus'",
                     "usage: korvlib check [DIR] [--strict] [-q] [--format text|json]"],
                    "check --bogus prints check's usage")
        helped = korv("help", "export")
        check.equal(helped.returncode, 0, "help export ends with 0")
        check.that(all(w in helped.stdout.decode() for w in
                       ("korvlib export kicad", "korvlib export csv", "korvlib export equ")),
                   "help export prints export's help")
        check.equal(korv("help", "export", "csv").stdout, korv("export", "csv", "--help").stdout,
                    "help export csv is export csv --help")
    check.finish()


if __name__ == "__main__":
    harness.run_scenario(main)
