#!/usr/bin/env python3
"""How long the operator takes to bring the real korvlib's unit picker from slot 0 to
slot 999, every slot in use, measured under Xvfb: a key held down (cursor down, Page Down)
until the program has answered the last of the keys the X server's repeat gives, as the
program reports them with KORVANEX_TIMING set; and F, 999, RETURN typed with xdotool, from
the F to the grab of the window that shows the bar on slot 999. Prints a summary; exits 0.

    scripts/measure-reach.py --korvlib build/korvlib [--runs 5]
"""

import argparse
import os
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
import harness  # noqa: E402


def field(v):
    return " %d" % v if v >= 100 else "%3d" % v


def write_full_store(folder):
    """tezo.sys, a library of one entry, and 1,000 units of two pins, one in every slot."""
    def write(name, lines):
        with open(os.path.join(folder, name), "w", newline="") as f:
            f.write("".join(line + "\r\n" for line in lines))

    write("tezo.sys", ["KORVANEX", "board\\", "err\\", "net\\"])
    lib = ["%8d" % 51] + ["%8d%8d%15s" % (27, i, "RSV%d" % i) for i in range(1, 50)]
    write("tezo.lib", lib + ["%8d%8d%15s" % (28, 0, "PART0")])
    unt, nam = ["%5d" % 1000], ["%5d" % 1000]
    for s in range(1000):
        head = field(2) + field(0) + field(s) + field(0) * 5
        unt.append(head + field(0) + field(0) + field(1 + s % 20) + field(1 + (s // 20) % 30))
        nam += ["%5d" % s, "U%d" % s]
    write("tezo.unt", unt)
    write("tezo.nam", nam)


def answered(app):
    return len([line for line in app.errors() if "key answered" in line])


def open_picker(app):
    app.key_and_wait("u")
    time.sleep(0.3)


def held(app, d, key, keys):
    """Seconds from the key going down until the program has answered KEYS keys."""
    open_picker(app)
    base = answered(app)
    t0 = time.monotonic()
    d.xdotool("keydown", key)
    harness.wait_until(lambda: answered(app) - base >= keys, "%d keys answered" % keys,
                       timeout=120, step=0.01)
    seconds = time.monotonic() - t0
    d.xdotool("keyup", key)
    time.sleep(0.3)
    app.key_and_wait("Escape")
    return seconds


def find_999(app):
    """Milliseconds from the F to the first grab with the bar on row 16 (slot 999)."""
    open_picker(app)
    screen = app.grab_screen()
    bar = screen.pixel(140, 65)  # row 1 carries the bar
    t0 = time.monotonic()
    app.key("f")
    app.type("999")
    app.key("Return")
    harness.wait_until(lambda: app.grab_screen().pixel(140, 365) == bar, "the bar on slot 999",
                       step=0.001)
    ms = (time.monotonic() - t0) * 1000.0
    app.key_and_wait("Escape")
    return ms


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--korvlib", required=True)
    ap.add_argument("--runs", type=int, default=5)
    args = ap.parse_args()
    korvlib = os.path.abspath(args.korvlib)
    with harness.Display() as d, tempfile.TemporaryDirectory() as tmp:
        write_full_store(tmp)
        with d.start([korvlib], cwd=tmp, env={"KORVANEX_TIMING": "1"}) as app:
            app.wait_window()
            time.sleep(1.0)
            app.key_and_wait("Return")  # EDIT  LIBRARY
            down = held(app, d, "Down", 999)
            pages = held(app, d, "Next", 62)
            finds = [find_999(app) for _ in range(args.runs)]
            app.key("Escape")
            app.key("Escape")
            app.wait_exit()
    print("slot 999 by cursor down held: %.2f s for 999 keys" % down)
    print("slot 999 by Page Down (ROLL UP) held: %.2f s for 62 keys" % pages)
    print("slot 999 by F 999 RETURN: median %.0f ms from the F (%s)" %
          (statistics.median(finds), ", ".join("%.0f" % f for f in finds)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
