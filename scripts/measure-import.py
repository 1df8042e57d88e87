#!/usr/bin/env python3
"""ERROR ADD of a long error list in the real korvlib, measured under Xvfb on a copy of the
demo data: an error list of SIZE bytes (every report a new name, as bench/import_bench.cpp
writes it) is put in the work folder, the library editor's ERROR ADD is chosen and the
list picked; the time runs from the RETURN that picks it until the window's title says
how many names were added. Beside it, in the same run, the time for the same steps on a
list of one report. Prints the medians; exits 0.

    scripts/measure-import.py --korvlib build/korvlib [--size 16777216] [--runs 3]
"""

import argparse
import os
import shutil
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
import harness  # noqa: E402


def error_list(size):
    out, n = ["CHECK\r\n"], 0
    total = len(out[0])
    while True:
        line = "ERROR PARTS : R%d\r\n" % n
        if total + len(line) > size:
            break
        out.append(line)
        total += len(line)
        n += 1
    return "".join(out)


def import_seconds(d, korvlib, data_src, size):
    with tempfile.TemporaryDirectory() as tmp:
        data = os.path.join(tmp, "data")
        shutil.copytree(data_src, data)
        work = os.path.join(data, "err")
        for name in os.listdir(work):
            os.remove(os.path.join(work, name))
        with open(os.path.join(work, "aaa.err"), "w", newline="") as f:
            f.write(error_list(size))
        with d.start([korvlib], cwd=data) as app:
            app.wait_window()
            time.sleep(0.5)
            app.key("Return")  # EDIT  LIBRARY
            time.sleep(0.5)
            app.key("e")  # ERROR ADD: the file selector, its first row the list
            time.sleep(0.5)
            t0 = time.monotonic()
            app.key("Return")
            harness.wait_until(lambda: "error list read" in app.title(), "the title's notice",
                               timeout=120, step=0.01)
            seconds = time.monotonic() - t0
            title = app.title()
            app.key("Escape")
            time.sleep(0.3)
            app.key("Escape")
            return seconds, title


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--korvlib", required=True)
    ap.add_argument("--data", default=os.path.join(HERE, "..", "examples", "demo"))
    ap.add_argument("--size", type=int, default=16 << 20)
    ap.add_argument("--runs", type=int, default=3)
    args = ap.parse_args()
    korvlib = os.path.abspath(args.korvlib)
    long_runs, short_runs = [], []
    with harness.Display() as d:
        for _ in range(args.runs):
            s, title = import_seconds(d, korvlib, args.data, args.size)
            long_runs.append(s)
            short, _ = import_seconds(d, korvlib, args.data, 40)
            short_runs.append(short)
    print(f"ERROR ADD of {args.size} bytes, RETURN to the title's notice: median "
          f"{statistics.median(long_runs):.2f} s ({', '.join('%.2f' % s for s in long_runs)}); "
          f"the title then: {title!r}")
    print(f"the same steps on a list of one report: median {statistics.median(short_runs):.2f} s")


if __name__ == "__main__":
    main()
