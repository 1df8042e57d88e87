#!/usr/bin/env python3
"""Start-up and key latency of the real korvlib, measured under Xvfb on a copy of the demo
data: the time from starting the program to the first drawn frame (the main menu), and
from a key to the presented frame that answers it, as the program reports them with
KORVANEX_TIMING set, and the processor time of all its threads per key (the renderer's
own threads included). Prints a summary (median, 99th percentile, keys over one frame,
processor time a key), the bare program's figures beside it when asked; exits 0. A run
whose window shows no picture at its end (one colour where the program's screen should be)
stops the script: those figures would not be the program's.

    scripts/measure-latency.py --korvlib build/korvlib                 cursor down, main menu
    scripts/measure-latency.py --korvlib build/korvlib --paging --fullscreen --software
        Page Down and Up through a full library (1,948 entries) in the library editor, full
        screen under openbox on a 1,920 x 1,080 screen, SDL's software renderer
    ... --bare build/korv_bare_window
        and, in the same run, the same keys answered by the bare SDL program of src/platform/sdl/bare/
        (each key a new picture scaled by the renderer to the window's height)
    ... --cpus 4,5
        both programs held to those processors (taskset -c), as on a small machine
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

FRAME_MS = 1000.0 / 60.0


def lines(app, text):
    return [line for line in app.errors() if text in line]


def write_full_library(folder):
    """tezo.lib of the 49 reserved words and 1,948 part names (the library full)."""
    lib = ["%8d" % 1998] + ["%8d%8d%15s" % (27, i, "RSV%d" % i) for i in range(1, 50)]
    lib += ["%8d%8d%15s" % (28, -1, "PART%d" % n) for n in range(50, 1998)]
    with open(os.path.join(folder, "tezo.lib"), "w", newline="") as f:
        f.write("".join(line + "\r\n" for line in lib))


def cpu_ms(pid):
    """Processor time (user and system) of all threads of a process so far, in ms."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])  # utime, stime
    return ticks * 1000.0 / os.sysconf("SC_CLK_TCK")


def wait_answer(app, answered, what):
    """Waits for one more "key answered" line than `answered`; a program that ended meanwhile
    is told as such, with its last lines."""
    def more():
        if len(lines(app, "key answered")) > answered:
            return True
        if app.proc.poll() is not None:
            raise RuntimeError("the program ended (code %s) before %s; its last lines: %s" %
                               (app.proc.returncode, what, app.errors()[-5:]))
        return False

    harness.wait_until(more, what, timeout=5)


def check_picture(app):
    """Fails unless the window shows a picture of the program's (its texts, its frames): a
    renderer that draws the picture's place in one colour is quick, and its figures would
    not be the program's."""
    g = app.grab()
    colours = {bytes(row[i:i + 3]) for row in g.rows[::8] for i in range(0, 3 * g.width, 3)}
    if len(colours) < 4:
        raise RuntimeError("the window shows no picture (%d colours in %d x %d)" %
                           (len(colours), g.width, g.height))


def percentile(values, p):
    s = sorted(values)
    return s[min(len(s) - 1, int(round(p / 100.0 * (len(s) - 1))))]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--korvlib", required=True)
    ap.add_argument("--data", default=os.path.join(HERE, "..", "examples", "demo"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--keys", type=int, default=30)
    ap.add_argument("--paging", action="store_true",
                    help="Page Down / Page Up through a full library in the library editor")
    ap.add_argument("--fullscreen", action="store_true",
                    help="full screen (Alt+Enter) under openbox")
    ap.add_argument("--software", action="store_true", help="SDL's software renderer")
    ap.add_argument("--screen", default="1920x1080", help="the display's size")
    ap.add_argument("--bare", help="the bare SDL program, run with the same keys after korvlib")
    ap.add_argument("--cpus", help="the processors both programs run on (taskset -c LIST)")
    args = ap.parse_args()
    korvlib = os.path.abspath(args.korvlib)
    pin = ["taskset", "-c", args.cpus] if args.cpus else []
    width, height = (int(v) for v in args.screen.split("x"))
    env = {"KORVANEX_TIMING": "1"}
    if args.software:
        env["SDL_RENDER_DRIVER"] = "software"
    starts, wall, keys, bare_keys = [], [], [], []
    cpu, bare_cpu = [], []  # processor ms a key, one figure a run
    with harness.Display(width, height, window_manager=args.fullscreen) as d:
        for _ in range(args.runs):
            with tempfile.TemporaryDirectory() as tmp:
                data = os.path.join(tmp, "data")
                shutil.copytree(args.data, data)
                if args.paging:
                    write_full_library(data)
                # The mouse as the old system had it (captured on a click): with the free
                # mouse the menu's bar would follow wherever the desktop pointer stands when
                # the window opens or goes full screen, and RETURN would choose that item.
                config = os.path.join(tmp, "config")
                os.makedirs(os.path.join(config, "korvlib"))
                with open(os.path.join(config, "korvlib", "korvlib.conf"), "w") as f:
                    f.write("capture = click\n")
                env["XDG_CONFIG_HOME"] = config
                # The desktop pointer in a corner, off the window as it opens: while the
                # mouse is free (until a click) the main menu's bar follows the pointer, and
                # a window opening or growing under it would move the bar off EDIT LIBRARY
                # (to EXIT, from the top of the picture). The menu is left in the window,
                # then; full screen comes in the editor, whose pages do not follow it.
                d.xdotool("mousemove", 0, 0)
                t0 = time.monotonic()
                with d.start(pin + [korvlib], cwd=data, env=env) as app:
                    harness.wait_until(lambda: lines(app, "first frame"), "the first frame",
                                       step=0.002)
                    wall.append((time.monotonic() - t0) * 1000.0)
                    app.wait_window()
                    for line in app.errors():
                        m = re.search(r"first frame (\d+) ms", line)
                        if m:
                            starts.append(int(m.group(1)))
                    if args.paging:
                        # EDIT LIBRARY: its first page answers RETURN.
                        opened = len(lines(app, "key answered"))
                        app.key("Return")
                        wait_answer(app, opened, "the library editor's first page")
                        time.sleep(0.3)
                    if args.fullscreen:
                        app.key("alt+Return")
                        time.sleep(1.0)
                    base = len(lines(app, "key answered"))
                    cpu_before = cpu_ms(app.proc.pid)
                    for i in range(args.keys):
                        # About 120 pages: down, then up again, never past an end.
                        key = ("Next" if (i // 50) % 2 == 0 else "Prior") if args.paging \
                            else "Down"
                        app.key(key)
                        wait_answer(app, base + i, "the frame answering key %d" % (i + 1))
                        time.sleep(0.05)
                    run = [int(m.group(1)) for m in
                           (re.search(r"key answered in (\d+) ms", l) for l in app.errors())
                           if m]
                    keys += run[base:]
                    cpu.append((cpu_ms(app.proc.pid) - cpu_before) / args.keys)
                    check_picture(app)
                    app.key("Escape")
                    if args.paging:
                        time.sleep(0.3)
                        app.key("Escape")
                    app.wait_exit()
        if args.bare:
            for _ in range(args.runs):
                with tempfile.TemporaryDirectory() as tmp, \
                        d.start(pin + [os.path.abspath(args.bare), "--answer-keys"],
                                cwd=tmp, env=env) as app:
                    app.wait_window("BARE WINDOW")
                    if args.fullscreen:
                        app.key("alt+Return")
                        time.sleep(1.0)
                    # Every key press is answered, the Alt of Alt+Enter too: only the keys
                    # from here on count.
                    base = len(lines(app, "key answered"))
                    cpu_before = cpu_ms(app.proc.pid)
                    for i in range(args.keys):
                        app.key("Next")
                        wait_answer(app, base + i, "the bare program's frame for key %d" % (i + 1))
                        time.sleep(0.05)
                    bare_keys += [int(m.group(1)) for m in
                                  (re.search(r"key answered in (\d+) ms", l)
                                   for l in app.errors()) if m][base:]
                    bare_cpu.append((cpu_ms(app.proc.pid) - cpu_before) / args.keys)
                    app.key("Escape")
                    app.wait_exit()
    print(f"start-up to the drawn main menu: median {statistics.median(starts)} ms inside the "
          f"program, {statistics.median(wall):.0f} ms wall clock from exec (runs: {len(starts)})")
    report("korvlib, key to presented frame", keys, cpu)
    if bare_keys:
        report("the bare SDL program, the same keys", bare_keys, bare_cpu)
        print(f"processor time a key, korvlib / bare program: "
              f"{statistics.median(cpu) / max(statistics.median(bare_cpu), 1e-9):.2f}")


def report(what, keys, cpu):
    over = len([k for k in keys if k > FRAME_MS])
    print(f"{what}: median {statistics.median(keys)} ms, 99th percentile "
          f"{percentile(keys, 99)} ms, max {max(keys)} ms, {over} of {len(keys)} keys "
          f"({100.0 * over / len(keys):.1f} %) over one frame; processor time a key "
          f"{statistics.median(cpu):.1f} ms (median of {len(cpu)} runs, "
          f"{min(cpu):.1f} to {max(cpu):.1f})")


if __name__ == "__main__":
    main()
