"""Out of memory is a reason and a clean exit: `korvlib import kicad` of an 8 MiB footprint
under a tight address-space limit (ulimit -v) ends with status 1 or 2 and a reason on
standard error, never an abort, and leaves the data set as it was.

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
MIB = 1024 * 1024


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
    """The least address space (in whole MiB) in which korvlib starts at all."""
    low, high = 1, 4096
    if run([KORVLIB, "--version"], high * MIB, cwd).returncode != 0:
        raise RuntimeError("korvlib --version does not run in 4 GiB")
    while low < high:
        mid = (low + high) // 2
        if run([KORVLIB, "--version"], mid * MIB, cwd).returncode == 0:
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
        start_mib = smallest_start(work)
        # Tight: the program starts and reads the file, but has little room beyond;
        # 400 MB: the limit at which a parse that needs many times the file's size fails.
        limits = [("just above what starting takes", (start_mib + 24) * MIB, True),
                  ("400 MB", 400 * 1000 * 1000, False)]
        for what, limit, must_run_out in limits:
            data = os.path.join(work, "data")
            shutil.rmtree(data, ignore_errors=True)
            shutil.copytree(os.path.join(SOURCE, "examples", "demo"), data,
                            ignore=shutil.ignore_patterns("*.cpp"))
            before = folder_state(data)
            r = run([KORVLIB, "import", "kicad", footprint, data], limit, work)
            err = r.stderr.decode(errors="replace").strip().splitlines()
            problems = []
            if r.returncode not in (1, 2):
                problems.append("exit status %d, not 1 or 2" % r.returncode)
            if not err:
                problems.append("no reason on standard error")
            if must_run_out and not any("out of memory; nothing was written" in e for e in err):
                problems.append("the limit was not felt: " + (err[-1] if err else ""))
            if folder_state(data) != before:
                problems.append("the data folder changed")
            print("%s  import kicad under %s (%d MiB): exit %d, %s" % (
                "FAILED" if problems else "ok    ", what, limit // MIB, r.returncode,
                err[-1] if err else "(nothing said)"))
            for p in problems:
                print("        " + p)
            failed += bool(problems)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
