#!/usr/bin/env python3
"""`korvlib import kicad` of every .pretty folder of KiCad's stock footprint library, each
into a fresh data set (`korvlib init`, not timed), beside two references started the same
way in the same run: `korvlib --version` once for each folder (the program's start) and a
small C reader of each folder's footprint files (stat, open, fstat, read to the end, close
for each by its whole path, one program a folder: reading the same bytes). A small C
runner (compiled here with cc) starts each program with posix_spawn and sums the wall
clock of the runs, so Python's own start-up is not in the figures; the processor time the
imports took is printed too (every thread's: the import reads ahead on helper threads).
Each round times all folders once; the figures are the best round's totals. Also prints
the five folders that took longest in the best round and the counts of footprints
accepted and refused. With --beside OTHER (an older build), OTHER's imports are timed in
the same rounds too. The data sets are made in a temporary folder, in --work DIR when
given: on a tmpfs such as /dev/shm the flushes of each save cost nothing, so the figure is
the program's work without the disk's. Exits 0, or 2 when there is no stock library.

    scripts/measure-kicad-import.py --korvlib build/korvlib [--beside OLD] [--rounds 3]
                                    [--work DIR] [FOOTPRINTS]
    (FOOTPRINTS: default /usr/share/kicad/footprints, scripts/setup-deps.sh kicad)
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
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <fcntl.h>
extern char **environ;
/* argv: the program and its arguments; prints the wall clock of one run in ms, the exit
   status and the processor time of the run in ms (user and system, every thread). Its
   output and its errors go to /dev/null. */
int main(int argc, char **argv) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    struct timespec a, b;
    pid_t pid;
    int status;
    struct rusage ru;
    clock_gettime(CLOCK_MONOTONIC, &a);
    if (posix_spawn(&pid, argv[1], &fa, NULL, argv + 1, environ) != 0) return 2;
    wait4(pid, &status, 0, &ru);
    clock_gettime(CLOCK_MONOTONIC, &b);
    printf("%.3f %d %.3f\n", (b.tv_sec - a.tv_sec) * 1e3 + (b.tv_nsec - a.tv_nsec) / 1e6,
           WIFEXITED(status) ? WEXITSTATUS(status) : -1,
           (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 +
               (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3);
    return 0;
}
"""


READER = r"""
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
static char buf[1 << 16];
int main(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        struct stat st;
        if (stat(argv[i], &st) != 0) return 1;
        int fd = open(argv[i], O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0 || fstat(fd, &st) != 0) return 1;
        while (read(fd, buf, sizeof buf) > 0) {
        }
        close(fd);
    }
    return 0;
}
"""


def timed(runner, argv):
    """The wall clock of one run in ms, its exit status and its processor time in ms."""
    out = subprocess.run([runner] + argv, capture_output=True, text=True, check=True).stdout
    ms, status, cpu = out.split()
    return float(ms), int(status), float(cpu)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--korvlib", required=True)
    ap.add_argument("--beside", help="another korvlib timed in the same rounds")
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--work", help="the folder the data sets are made in")
    ap.add_argument("footprints", nargs="?", default="/usr/share/kicad/footprints")
    args = ap.parse_args()
    korvlib = os.path.abspath(args.korvlib)
    if not os.path.isdir(args.footprints):
        print("no stock library in %s: scripts/setup-deps.sh kicad installs it" % args.footprints)
        return 2
    folders = sorted(os.path.join(args.footprints, f) for f in os.listdir(args.footprints)
                     if f.endswith(".pretty"))
    files = {f: sorted(os.path.join(f, n) for n in os.listdir(f) if n.endswith(".kicad_mod"))
             for f in folders}
    with tempfile.TemporaryDirectory(dir=args.work) as tmp:
        runner = os.path.join(tmp, "runner")
        reader = os.path.join(tmp, "reader")
        for program, text in ((runner, RUNNER), (reader, READER)):
            with open(program + ".c", "w") as fh:
                fh.write(text)
            subprocess.run(["cc", "-O2", "-o", program, program + ".c"], check=True)
        # The counts, from one untimed run with the output kept.
        accepted = refused = 0
        data = os.path.join(tmp, "counts")
        for f in folders:
            subprocess.run([korvlib, "init", data], capture_output=True, check=True)
            r = subprocess.run([korvlib, "import", "kicad", f, data], capture_output=True,
                               text=True)
            m = re.search(r": (\d+) units? added to .*, (\d+) footprints? refused", r.stdout)
            if m:
                accepted += int(m.group(1))
                refused += int(m.group(2))
            subprocess.run(["rm", "-rf", data], check=True)
        other = os.path.abspath(args.beside) if args.beside else None
        best = None
        best_other = None
        for round_no in range(args.rounds):
            imports, version, reads, others, cpu = {}, 0.0, 0.0, 0.0, 0.0
            for i, f in enumerate(folders):
                for program in [korvlib] + ([other] if other else []):
                    data = os.path.join(tmp, "set%d-%d" % (round_no, i))
                    subprocess.run([program, "init", data], capture_output=True, check=True)
                    ms, status, used = timed(runner, [program, "import", "kicad", f, data])
                    if status not in (0, 1):
                        print("import of %s by %s ended with %d" % (f, program, status))
                        return 1
                    if program == korvlib:
                        imports[f] = ms
                        cpu += used
                    else:
                        others += ms
                    subprocess.run(["rm", "-rf", data], check=True)
                version += timed(runner, [korvlib, "--version"])[0]
                reads += timed(runner, [reader] + files[f])[0]
            total = sum(imports.values())
            if best is None or total < best[0]:
                best = (total, version, reads, imports, cpu)
            if other and (best_other is None or others < best_other):
                best_other = others
    total, version, reads, imports, cpu = best
    footprints = sum(len(v) for v in files.values())
    print("%d folders, %d footprints: %d accepted, %d refused" %
          (len(folders), footprints, accepted, refused))
    print("import kicad of every folder into a fresh data set: %.3f s in all "
          "(the best of %d rounds)" % (total / 1e3, args.rounds))
    print("reference, the same round: korvlib --version once a folder %.3f s; "
          "reading the same files %.3f s; import less both: %.3f s" %
          (version / 1e3, reads / 1e3, (total - version - reads) / 1e3))
    print("processor time of the imports in that round (user and system, every thread): "
          "%.3f s" % (cpu / 1e3))
    if best_other is not None:
        print("%s in the same rounds: %.3f s in all (its best round)" %
              (args.beside, best_other / 1e3))
    print("slowest folders:")
    for f in sorted(imports, key=imports.get, reverse=True)[:5]:
        print("  %8.1f ms  %s (%d footprints)" % (imports[f], os.path.basename(f), len(files[f])))
    return 0


if __name__ == "__main__":
    sys.exit(main())
