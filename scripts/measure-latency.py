#!/usr/bin/env python3
"""Start-up and key latency of the real korvlib, measured under Xvfb on a copy of the demo
data: the time from starting the program to the first drawn frame (the main menu), and
from a key to the presented frame that answers it, as the program reports them with
KORVANEX_TIMING set. Prints a summary; exits 0."""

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


def lines(app, text):
    return [line for line in app.errors() if text in line]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--korvlib", required=True)
    ap.add_argument("--data", default=os.path.join(HERE, "..", "examples", "demo"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--keys", type=int, default=30)
    args = ap.parse_args()
    korvlib = os.path.abspath(args.korvlib)
    starts, wall, keys = [], [], []
    with harness.Display() as d:
        for _ in range(args.runs):
            with tempfile.TemporaryDirectory() as tmp:
                data = os.path.join(tmp, "data")
                shutil.copytree(args.data, data)
                t0 = time.monotonic()
                with d.start([korvlib], cwd=data, env={"KORVANEX_TIMING": "1"}) as app:
                    harness.wait_until(lambda: lines(app, "first frame"), "the first frame", step=0.002)
                    wall.append((time.monotonic() - t0) * 1000.0)
                    app.wait_window()
                    for line in app.errors():
                        m = re.search(r"first frame (\d+) ms", line)
                        if m:
                            starts.append(int(m.group(1)))
                    for i in range(args.keys):
                        app.key("Down")
                        harness.wait_until(lambda: len(lines(app, "key answered")) > i,
                                           "the frame answering a key", timeout=5)
                        time.sleep(0.05)
                    app.key("Escape")
                    app.wait_exit()
                    keys += [int(m.group(1)) for m in
                             (re.search(r"key answered in (\d+) ms", l) for l in app.errors())
                             if m]
    print(f"start-up to the drawn main menu: median {statistics.median(starts)} ms inside the "
          f"program, {statistics.median(wall):.0f} ms wall clock from exec (runs: {len(starts)})")
    print(f"key to presented frame: median {statistics.median(keys)} ms, max {max(keys)} ms "
          f"(keys: {len(keys)})")


if __name__ == "__main__":
    main()
