"""The kill test: one writing operation, ended by SIGKILL at each of its file-system calls in
turn, then one further run, then the folder is held against what it held before and what a
run that was not killed leaves.

    kill_test.py OPERATION [OPERATION ...]

OPERATION is one of editor_save, discarded_set, import_kicad, export_kicad, settings_write.
The programs come from the environment: KORV_KILL_KORVLIB (korvlib), KORV_KILL_EDITOR
(the editor on the scripted platform, tests/kill/kill_editor.cpp), KORV_KILL_INJECTOR (the
preloaded library, tests/kill/kill_injector.c), KORV_KILL_SOURCE_DIR (the source tree, for
the demo data set and the footprints).

For every case, after the kill and the further run:
  - every file is whole: its bytes are those before the operation or those after it;
  - files that commit together (the unit pair, the files of a discarded set) are all old or
    all new;
  - `korvlib check` finds nothing it did not find before or after;
  - nothing is left that neither an untouched folder nor a finished operation holds (a
    temporary, a half-made folder);
  - a file the killed run had already committed (new on disk at the kill) is still new.

Each operation prints its number of calls and of losses (cases that broke a rule) with the
first few losses spelled out; the exit status is 1 when any case lost something, 2 when
the test itself could not run.
"""

import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
import traceback

SOURCE = os.environ.get("KORV_KILL_SOURCE_DIR", "")
KORVLIB = os.environ.get("KORV_KILL_KORVLIB", "")
EDITOR = os.environ.get("KORV_KILL_EDITOR", "")
INJECTOR = os.environ.get("KORV_KILL_INJECTOR", "")
WORKERS = 4
SHOWN_LOSSES = 6
RUN_TIMEOUT_S = 60

# Names that hold a time of day are made comparable between runs.
SET_NAME = re.compile(r"discarded-\d{8}-\d{6}(-\d+)?")


def normal(path):
    return SET_NAME.sub("discarded-SET", path)


def snapshot(root):
    """Every folder and file below root: normalised relative path -> bytes (None for a
    folder, the target for a link)."""
    tree = {}
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            full = os.path.join(folder, name)
            rel = normal(os.path.relpath(full, root))
            if os.path.islink(full):
                tree[rel] = ("link", os.readlink(full))
            elif os.path.isdir(full):
                tree[rel] = None
            else:
                with open(full, "rb") as f:
                    data = f.read()
                # The backup folder's order of discarded sets names them: made comparable too.
                if name == ".discarded-order":
                    data = SET_NAME.sub("discarded-SET", data.decode("latin-1")).encode("latin-1")
                tree[rel] = data
    return tree


def environment(root, injected=None):
    env = {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": os.path.join(root, "home"),
        "XDG_CONFIG_HOME": os.path.join(root, "config"),
        "XDG_STATE_HOME": os.path.join(root, "state"),
        "KORVANEX_PRINTER": "none",
        "LC_ALL": "C",
        # A killed process leaves no leak report; the preloaded library is not the
        # sanitizer's runtime, which it would otherwise refuse to follow.
        "ASAN_OPTIONS": "detect_leaks=0:verify_asan_link_order=0",
    }
    if injected is not None:
        env.update(injected)
        env["LD_PRELOAD"] = INJECTOR
        env["KORV_KILL_ROOT"] = root
    return env


def run(argv, cwd, env):
    return subprocess.run(argv, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=RUN_TIMEOUT_S)


class Operation:
    """One writing operation: how its folder is laid out, the command, the further run,
    and the groups of files that commit together."""

    def __init__(self, name, command, next_command, group_patterns, checks_data=True,
                 prepare_more=None):
        self.name = name
        self.command = command            # root -> (argv, cwd)
        self.next_command = next_command  # root -> (argv, cwd)
        self.groups = [re.compile(p) for p in group_patterns]
        self.checks_data = checks_data
        self.prepare_more = prepare_more

    def prepare(self, root):
        os.makedirs(os.path.join(root, "home"))
        os.makedirs(os.path.join(root, "config"))
        os.makedirs(os.path.join(root, "state"))
        demo = os.path.join(SOURCE, "examples", "demo")
        data = os.path.join(root, "data")
        shutil.copytree(demo, data, ignore=shutil.ignore_patterns("*.cpp"))
        if self.prepare_more:
            self.prepare_more(root)


def data_dir(root):
    return os.path.join(root, "data")


def editor(mode):
    return lambda root: ([EDITOR, mode], data_dir(root))


# A through-hole footprint of two pads that the demo data set does not hold yet.
FOOTPRINT = """(footprint "KILLPAIR" (layer "F.Cu")
  (pad "1" thru_hole circle (at 0 0) (size 1.6 1.6) (drill 0.8) (layers "*.Cu" "*.Mask"))
  (pad "2" thru_hole circle (at 2.54 0) (size 1.6 1.6) (drill 0.8) (layers "*.Cu" "*.Mask"))
)
"""


def footprint_file(root):
    return os.path.join(root, "home", "KILLPAIR.kicad_mod")


def prepare_import(root):
    with open(footprint_file(root), "w") as f:
        f.write(FOOTPRINT)


def prepare_export(root):
    out = os.path.join(root, "out.pretty")
    r = run([KORVLIB, "export", "kicad", data_dir(root), "-o", out], root, environment(root))
    if r.returncode != 0:
        raise RuntimeError("the first export failed: " + r.stderr.decode(errors="replace"))


def prepare_settings(root):
    r = run([EDITOR, "settings", settings_file(root), "800"], root, environment(root))
    if r.returncode != 0:
        raise RuntimeError("the first settings write failed")


def settings_file(root):
    return os.path.join(root, "config", "korvlib", "korvlib.conf")


def export_command(root):
    return ([KORVLIB, "export", "kicad", data_dir(root), "-o", os.path.join(root, "out.pretty"),
             "--pad", "1.6"], root)


OPERATIONS = {
    op.name: op
    for op in [
        Operation("editor_save", editor("save"), editor("start"),
                  [r"^data/tezo\.(nam|unt)$"]),
        Operation("discarded_set", editor("discard"), editor("start"),
                  [r"^state/korvlib/backup/discarded-SET/"]),
        Operation("import_kicad",
                  lambda root: ([KORVLIB, "import", "kicad", footprint_file(root), data_dir(root)],
                                root),
                  editor("start"), [r"^data/tezo\.(nam|unt)$"], prepare_more=prepare_import),
        Operation("export_kicad", export_command, export_command, [],
                  prepare_more=prepare_export),
        Operation("settings_write",
                  lambda root: ([EDITOR, "settings", settings_file(root), "1024"], root),
                  lambda root: ([EDITOR, "settings", settings_file(root), "1280"], root),
                  [], checks_data=False, prepare_more=prepare_settings),
    ]
}


def findings(root):
    """The findings of `korvlib check` in the data folder, one line each, without the path
    of the folder (which differs from case to case)."""
    r = run([KORVLIB, "check", data_dir(root)], root, environment(root))
    lines = r.stdout.decode(errors="replace").splitlines()
    lines += r.stderr.decode(errors="replace").splitlines()
    return {line.replace(root, "ROOT") for line in lines if not line.startswith("checked ")}


class Reference:
    """What the folder holds before the operation, after it, and after it and the further
    run, none of them killed; and the number of calls the operation makes."""

    def __init__(self, op, base):
        self.op = op
        template = os.path.join(base, "template")
        op.prepare(template)
        self.before = snapshot(template)
        root = os.path.join(base, "reference")
        shutil.copytree(template, root, symlinks=True)
        count_file = os.path.join(base, "count")
        argv, cwd = op.command(root)
        r = run(argv, cwd, environment(root, {"KORV_KILL_COUNT": count_file,
                                              "KORV_KILL_LOG": os.path.join(base, "calls")}))
        if r.returncode != 0:
            raise RuntimeError("%s failed without a kill: %s" % (op.name, r.stderr.decode(errors="replace")))
        with open(count_file) as f:
            self.calls = int(f.read())
        self.after = snapshot(root)
        argv, cwd = op.next_command(root)
        r = run(argv, cwd, environment(root))
        if r.returncode != 0:
            raise RuntimeError("the run after %s failed" % op.name)
        self.after_next = snapshot(root)
        self.template = template
        self.findings = findings(template) | findings(root) if op.checks_data else set()
        with open(os.path.join(base, "calls")) as f:
            self.call_names = {int(n): rest for n, _, rest in (l.rstrip("\n").partition(" ") for l in f)}


def judge(ref, at_kill, after_next, found):
    """The rules a case breaks, as texts; empty when nothing was lost."""
    faults = []
    missing = object()
    for path, content in at_kill.items():
        # A temporary may lie about at the kill; a file of the folder must be whole.
        if path in ref.before or path in ref.after:
            if content not in (ref.before.get(path, missing), ref.after.get(path, missing)):
                faults.append("%s is neither the old nor the new file after the kill" % path)
    for path, content in after_next.items():
        if path not in ref.before and path not in ref.after_next:
            faults.append("%s is left over after the next run" % path)
        elif content not in (ref.before.get(path, missing), ref.after_next.get(path, missing)):
            faults.append("%s is neither the old nor the new file" % path)
    for path in set(ref.before) | set(ref.after_next):
        if path in ref.before and path in ref.after_next and path not in after_next:
            faults.append("%s is gone" % path)
    mixed = set()
    for group in ref.op.groups:
        members = sorted(p for p in set(ref.before) | set(ref.after_next) if group.search(p))

        def state(p):
            if p not in after_next:
                return "old" if p not in ref.before else "new" if p not in ref.after_next else "missing"
            if after_next[p] == ref.before.get(p, missing):
                return "old"
            return "new" if after_next[p] == ref.after_next.get(p, missing) else "other"

        states = {p: state(p) for p in members}
        if len(set(states.values())) > 1:
            faults.append("a mixed group: " + ", ".join("%s %s" % (p, states[p]) for p in members))
            mixed.update(p for p in members if states[p] != "new")
    # Why a group is mixed: a complete new version that lay beside its file at the kill (a
    # temporary) was thrown away by the next run.
    for path in sorted(mixed):
        new = ref.after.get(path)
        for other, content in at_kill.items():
            if other not in ref.before and other not in ref.after and content == new and \
                    other not in after_next:
                faults.append("%s, the complete new %s at the kill, was removed by the next run"
                              % (other, path))
    for path, content in at_kill.items():
        committed = path in ref.after and content == ref.after[path] and ref.after[path] != ref.before.get(path)
        if committed and ref.after.get(path) == ref.after_next.get(path) and after_next.get(path) != content:
            faults.append("%s was committed at the kill and is not there after the next run" % path)
    extra = found - ref.findings
    if extra:
        faults.append("check finds what it did not before: " + "; ".join(sorted(extra)))
    return faults


def run_case(ref, base, n):
    root = os.path.join(base, "case%d" % n)
    shutil.copytree(ref.template, root, symlinks=True)
    argv, cwd = ref.op.command(root)
    r = run(argv, cwd, environment(root, {"KORV_KILL_AT": str(n)}))
    if r.returncode != -9:
        return n, ["the run did not end at call %d (exit %s): %s" % (n, r.returncode,
                                                                   r.stderr.decode(errors="replace")[-300:])]
    at_kill = snapshot(root)
    argv, cwd = ref.op.next_command(root)
    r = run(argv, cwd, environment(root))
    after_next = snapshot(root)
    faults = [] if r.returncode == 0 else ["the next run ended with %d: %s" % (
        r.returncode, r.stderr.decode(errors="replace")[-300:])]
    found = findings(root) if ref.op.checks_data else set()
    faults += judge(ref, at_kill, after_next, found)
    shutil.rmtree(root, ignore_errors=True)
    return n, faults


def test_operation(op):
    base = tempfile.mkdtemp(prefix="korv-kill-")
    try:
        ref = Reference(op, os.path.realpath(base))
        # The folders are named by their real path: the injector compares the paths the
        # program opens, which the data folder's descriptor gives resolved.
        base = os.path.realpath(base)
        if ref.calls == 0:
            print("%s: FAILED: no file-system call was counted" % op.name)
            return False
        with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
            results = sorted(pool.map(lambda n: run_case(ref, base, n), range(1, ref.calls + 1)))
        # An uninterrupted run and the next one leave no hidden file behind either, but the
        # backup folder's record of the order its discarded sets were made in.
        kept = sorted(p for p in ref.after_next if p not in ref.before and
                      os.path.basename(p).startswith(".") and
                      os.path.basename(p) != ".discarded-order")
        if kept:
            results.insert(0, (0, ["%s is left over after a run that was not killed" % p
                                   for p in kept]))
        losses = [(n, faults) for n, faults in results if faults]
        print("%s: %d calls, %d losses" % (op.name, ref.calls, len(losses)))
        for n, faults in losses[:SHOWN_LOSSES]:
            if n == 0:
                print("  not killed:")
            else:
                print("  killed at call %d (%s):" % (n, ref.call_names.get(n, "?")))
            for fault in faults:
                print("    " + fault)
        return not losses
    finally:
        shutil.rmtree(base, ignore_errors=True)


def main(args):
    names = list(args)
    for var, value in (("KORV_KILL_KORVLIB", KORVLIB), ("KORV_KILL_EDITOR", EDITOR),
                       ("KORV_KILL_INJECTOR", INJECTOR), ("KORV_KILL_SOURCE_DIR", SOURCE)):
        if not value or not os.path.exists(value):
            print("%s does not name a file" % var)
            return 2
    unknown = [n for n in names if n not in OPERATIONS]
    if unknown or not names:
        print("operations: " + ", ".join(OPERATIONS))
        return 2
    results = []
    for name in names:
        try:
            results.append(test_operation(OPERATIONS[name]))
        except Exception:  # noqa: BLE001 - a broken run is no result either way
            traceback.print_exc()
            return 2
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
