#!/usr/bin/env python3
"""Start-up of the real korvlib beside a bare SDL program (src/platform/sdl/bare/bare_window.cpp,
built as korv_bare_window) that opens the same window and presents once, measured in the
same run on one Xvfb display, the two started in turn: the wall-clock time from starting
the process to its first presented frame (each says so on stderr), the pictures korvlib
presents before the first input, and the resident memory of both once they have settled.
Prints the medians and their ratio; exits 0.

    scripts/startup-compare.py --korvlib build/korvlib --bare build/korv_bare_window [--runs 15]
"""

import argparse
import os
import re
import shutil
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
import harness  # noqa: E402


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def first_frame_ms(d, argv, cwd, env, name):
    """Milliseconds from the start to the first frame's line, the RSS after settling, and
    korvlib's count of presents before the first input (None for the bare program)."""
    t0 = time.monotonic()
    with d.start(argv, cwd=cwd, env=env) as app:
        harness.wait_until(lambda: any("first frame" in l for l in app.errors()),
                           "the first frame", step=0.001)
        ms = (time.monotonic() - t0) * 1000.0
        app.wait_window(name)
        time.sleep(0.5)
        rss = rss_kib(app.proc.pid)
        presents = None
        if "KORVANEX_TIMING" in env:
            app.key("shift")  # an input that does nothing: the program counts what it showed
            harness.wait_until(
                lambda: any("presents before the first input" in l for l in app.errors()),
                "the count of presents")
            for line in app.errors():
                m = re.search(r"(\d+) presents before the first input", line)
                if m:
                    presents = int(m.group(1))
        app.proc.kill()  # nothing to keep: no exit questions to wait through
        return ms, rss, presents


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--korvlib", required=True)
    ap.add_argument("--bare", required=True)
    ap.add_argument("--data", default=os.path.join(HERE, "..", "examples", "demo"))
    ap.add_argument("--runs", type=int, default=15)
    args = ap.parse_args()
    korvlib = os.path.abspath(args.korvlib)
    bare = os.path.abspath(args.bare)
    times = {"bare": [], "korvlib": []}
    rss = {"bare": [], "korvlib": []}
    presents = []
    with harness.Display() as d, tempfile.TemporaryDirectory() as tmp:
        data = os.path.join(tmp, "data")
        shutil.copytree(args.data, data)
        for _ in range(args.runs):
            ms, kib, _ = first_frame_ms(d, [bare], tmp, {}, "BARE WINDOW")
            times["bare"].append(ms)
            rss["bare"].append(kib)
            ms, kib, n = first_frame_ms(d, [korvlib], data, {"KORVANEX_TIMING": "1"},
                                        "KORVANEX LIBRARY EDITOR")
            times["korvlib"].append(ms)
            rss["korvlib"].append(kib)
            presents.append(n)
    tb, tk = statistics.median(times["bare"]), statistics.median(times["korvlib"])
    rb, rk = statistics.median(rss["bare"]), statistics.median(rss["korvlib"])
    print(f"start to first frame, median of {args.runs}: bare SDL program {tb:.0f} ms, "
          f"korvlib {tk:.0f} ms, ratio {tk / tb:.2f}")
    print(f"resident memory after settling: bare {rb / 1024:.1f} MiB, korvlib "
          f"{rk / 1024:.1f} MiB, ratio {rk / rb:.2f}")
    print(f"korvlib's presents before the first input: {sorted(set(presents))} "
          f"(runs: {len(presents)})")


if __name__ == "__main__":
    main()
