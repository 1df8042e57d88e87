#!/usr/bin/env python3
"""The command line's own time, each subcommand beside a trivial C program started the same
way in the same run: wall clock from the start of the process to its end, median of many
runs, output to /dev/null. The data set is the largest the files allow: 1,948 parts in
the library (with the 49 reserved words), units filling the 32,768-byte store (63 of 255
pins and one of 62), their names. A small C runner (compiled here with cc) starts each
program with posix_spawn, so Python's own start-up is not in the figures. Also says which
libraries the dynamic loader initialised for `check` (LD_DEBUG=libs). Exits 0.

    scripts/measure-commands.py --korvlib build/korvlib [--runs 200]
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

RUNNER = r"""
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <fcntl.h>
extern char **environ;
static int cmp(const void *a, const void *b) {
    double x = *(const double *)a, y = *(const double *)b;
    return x < y ? -1 : x > y;
}
int main(int argc, char **argv) {
    int n = atoi(argv[1]);
    double *t = malloc(sizeof(double) * n);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    for (int i = 0; i < n; ++i) {
        struct timespec a, b;
        pid_t pid;
        int status;
        clock_gettime(CLOCK_MONOTONIC, &a);
        if (posix_spawn(&pid, argv[2], &fa, NULL, argv + 2, environ) != 0) return 2;
        waitpid(pid, &status, 0);
        clock_gettime(CLOCK_MONOTONIC, &b);
        t[i] = (b.tv_sec - a.tv_sec) * 1e3 + (b.tv_nsec - a.tv_nsec) / 1e6;
    }
    qsort(t, n, sizeof(double), cmp);
    printf("%.3f %.3f\n", t[n / 2], t[n * 9 / 10]);
    return 0;
}
"""


def field(v, width):
    return "%*d" % (width, v)


def num(v):  # a unit-file number: three columns, wider ones after one blank
    return " %d" % v if v >= 100 else field(v, 3)


def write_largest_set(folder):
    def write(name, lines):
        with open(os.path.join(folder, name), "w", newline="") as f:
            f.write("".join(line + "\r\n" for line in lines))

    slots = [s * 15 for s in range(64)]
    write("tezo.sys", ["KORVANEX", "board\\", "err\\", "net\\"])
    lib = [field(1998, 8)] + [field(27, 8) + field(i, 8) + ("RSV%d" % i).rjust(15)
                              for i in range(1, 50)]
    lib += [field(28, 8) + field(slots[n % 64], 8) + ("PART%010d" % n).rjust(15)
            for n in range(1948)]
    write("tezo.lib", lib)
    unt = [field(64, 5)]
    for k, slot in enumerate(slots):
        pins = 255 if k < 63 else 62
        line = num(pins) + num(0) + num(slot) + num(0) * 5
        line += "".join(num(p % 36) + num(p // 36) for p in range(pins))
        unt.append(line)
    write("tezo.unt", unt)
    nam = [field(64, 5)]
    for slot in slots:
        nam += [field(slot, 5), "UNIT%08d" % slot]
    write("tezo.nam", nam)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--korvlib", required=True)
    ap.add_argument("--runs", type=int, default=200)
    args = ap.parse_args()
    korvlib = os.path.abspath(args.korvlib)
    with tempfile.TemporaryDirectory() as tmp:
        runner = os.path.join(tmp, "runner")
        trivial = os.path.join(tmp, "trivial")
        for name, source in (("runner", RUNNER), ("trivial", "int main(void) { return 0; }\n")):
            with open(os.path.join(tmp, name + ".c"), "w") as f:
                f.write(source)
            subprocess.run(["cc", "-O2", "-o", os.path.join(tmp, name),
                            os.path.join(tmp, name + ".c")], check=True)
        data = os.path.join(tmp, "data")
        os.makedirs(data)
        write_largest_set(data)
        check = subprocess.run([korvlib, "check", data], capture_output=True, text=True)
        print(f"the data set: check ends with {check.returncode}; "
              f"{check.stdout.strip().splitlines()[-1] if check.stdout.strip() else ''}")
        cases = [("a trivial C program (the reference)", [trivial]),
                 ("korvlib --version", [korvlib, "--version"]),
                 ("korvlib check (largest data set)", [korvlib, "check", data]),
                 ("korvlib list library", [korvlib, "list", "library", data]),
                 ("korvlib show tezo.lib", [korvlib, "show", os.path.join(data, "tezo.lib")]),
                 ("korvlib export csv", [korvlib, "export", "csv", data, "-o", "-"])]
        figures = {}
        # Twice round, the reference first each time: a slow moment of the machine shows
        # in both.
        for _ in range(2):
            for what, argv in cases:
                out = subprocess.run([runner, str(args.runs)] + argv, capture_output=True,
                                     text=True, check=True).stdout.split()
                figures.setdefault(what, []).append((float(out[0]), float(out[1])))
        ref = min(m for m, _ in figures[cases[0][0]])
        for what, _ in cases:
            median = min(m for m, _ in figures[what])
            p90 = min(p for _, p in figures[what])
            print(f"{what}: median {median:.2f} ms, 90th percentile {p90:.2f} ms "
                  f"({median / ref:.2f} x the trivial program; the better of two rounds "
                  f"of {args.runs})")
        env = dict(os.environ, LD_DEBUG="libs")
        r = subprocess.run([korvlib, "check", data], capture_output=True, text=True, env=env)
        libs = [os.path.basename(l) for l in re.findall(r"calling init: (\S+)", r.stderr)]
        print("libraries initialised by korvlib check: " + ", ".join(libs))
    return 0


if __name__ == "__main__":
    sys.exit(main())
