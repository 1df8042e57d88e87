"""Out of memory is a reason and a clean exit: `korvlib import kicad` of an 8 MiB footprint,
and the other commands on the demo, under address-space limits (ulimit -v) from just above
what starting takes to 400 MB, end with their work done or with status 1 or 2 and a reason
on standard error, never an abort, and leave the data set as it was.

A binary built with AddressSanitizer reserves terabytes of address space for its shadow
memory and cannot start under such a limit: the test is skipped there (KORV_OOM_SANITIZED
set by CMake) and runs in every build without the sanitizers.
"""

import os
import resource
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
KORVLIB = os.environ.get("KORV_OOM_KORVLIB", "")
SOURCE = os.environ.get("KORV_OOM_SOURCE_DIR", "")
KIB = 1024
MIB = 1024 * KIB


def limited(limit_bytes):
    def set_limit():
        resource.setrlimit(resource.RLIMIT_AS, (limit_bytes, limit_bytes))
    return set_limit


def run(argv, limit_bytes, cwd):
    return subprocess.run(argv, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          preexec_fn=limited(limit_bytes), timeout=120,
                          env={"PATH": "/usr/bin:/bin", "HOME": cwd, "LC_ALL": "C",
                               "XDG_STATE_HOME": os.path.join(cwd, "state")})


def smallest_start(cwd):
    """The least address space (in KiB) in which korvlib starts at all."""
    low, high = 1, 4096 * 1024
    if run([KORVLIB, "--version"], high * KIB, cwd).returncode != 0:
        raise RuntimeError("korvlib --version does not run in 4 GiB")
    while low < high:
        mid = (low + high) // 2
        if run([KORVLIB, "--version"], mid * KIB, cwd).returncode == 0:
            high = mid
        else:
            low = mid + 1
    return low


def big_footprint(path):
    """A well-formed footprint of 8 MiB: through-hole pads, one after the other."""
    head = '(footprint "BIG" (layer "F.Cu")\n'
    pads = []
    size = len(head) + 2
    n = 0
    while True:
        n += 1
        pad = ('  (pad "%d" thru_hole circle (at %d 0) (size 1.6 1.6) (drill 0.8) '
               '(layers "*.Cu" "*.Mask"))\n' % (n, n))
        if size + len(pad) > 8 * MIB:
            break
        pads.append(pad)
        size += len(pad)
    with open(path, "w") as f:
        f.write(head + "".join(pads) + ")\n")


def folder_state(folder):
    state = {}
    for name in sorted(os.listdir(folder)):
        full = os.path.join(folder, name)
        if os.path.isfile(full):
            with open(full, "rb") as f:
                state[name] = f.read()
        else:
            state[name] = None
    return state


def commands(work, data, footprint):
    """The commands run short of memory: what each is, its words, and whether it may write
    into the data folder (import) or beside it (export)."""
    out = os.path.join(work, "out.pretty")
    return [
        ("import kicad", ["import", "kicad", footprint, data]),
        ("check", ["check", data]),
        ("list library", ["list", "library", data]),
        ("show", ["show", os.path.join(data, "tezo.unt")]),
        ("diff", ["diff", data, data]),
        ("export kicad", ["export", "kicad", data, "-o", out]),
    ]


def fresh_data(work):
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)
    shutil.rmtree(os.path.join(work, "out.pretty"), ignore_errors=True)
    shutil.copytree(os.path.join(SOURCE, "examples", "demo"), data,
                    ignore=shutil.ignore_patterns("*.cpp"))
    return data


def main():
    if os.environ.get("KORV_OOM_SANITIZED") == "ON":
        print("SKIP: built with AddressSanitizer, which cannot run under an address-space limit")
        return SKIP
    if not os.path.exists(KORVLIB) or not os.path.isdir(SOURCE):
        print("KORV_OOM_KORVLIB or KORV_OOM_SOURCE_DIR does not name the program or the tree")
        return 1
    work = tempfile.mkdtemp(prefix="korv-oom-")
    failed = 0
    try:
        footprint = os.path.join(work, "BIG.kicad_mod")
        big_footprint(footprint)
        start_kib = smallest_start(work)
        # From just above what starting takes, where memory runs out early, to 400 MB, the
        # limit at which a parse that needs many times the file's size fails: every command
        # either does its work or says it ran out, and never aborts.
        limits = [(start_kib + extra) * KIB for extra in (64, 256, 512, 1024, 2048, 8192, 24576)]
        limits.append(400 * 1000 * 1000)
        ran_out = set()
        for what, words in commands(work, os.path.join(work, "data"), footprint):
            for limit in limits:
                data = fresh_data(work)
                before = folder_state(data)
                r = run([KORVLIB] + words, limit, work)
                err = r.stderr.decode(errors="replace").strip().splitlines()
                out_of_memory = any(e == "korvlib %s: out of memory" % what for e in err)
                if out_of_memory:
                    ran_out.add(what)
                problems = []
                if r.returncode < 0 or r.returncode > 2:
                    problems.append("exit status %d, not 0, 1 or 2" % r.returncode)
                if r.returncode != 0 and not err:
                    problems.append("no reason on standard error")
                if (r.returncode != 0 or what != "import kicad") and folder_state(data) != before:
                    problems.append("the data folder changed")
                if problems:
                    failed += 1
                    print("FAILED  %s under %d KiB: exit %d, %s" % (
                        what, limit // KIB, r.returncode, err[-1] if err else "(nothing said)"))
                    for p in problems:
                        print("        " + p)
            print("ok      %s at %s KiB%s" % (what, ", ".join(str(l // KIB) for l in limits),
                                             ": ran out of memory and said so"
                                             if what in ran_out else ""))
        # The footprint of 8 MiB does not fit under the tightest limits: the import is seen
        # to run out, so the path above was taken.
        if "import kicad" not in ran_out:
            failed += 1
            print("FAILED  import kicad never ran out of memory: the limits were not felt")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
