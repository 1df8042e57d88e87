#!/usr/bin/env python3
"""`korvlib import kicad` of every .pretty folder of KiCad's stock footprint library, each
into a fresh data set (`korvlib init`, not timed), beside two references started the same
way in the same run: `korvlib --version` once for each folder (the program's start) and
`cat` of each folder's footprint files to /dev/null (reading the same bytes). A small C
runner (compiled here with cc) starts each program with posix_spawn and sums the wall
clock of the runs, so Python's own start-up is not in the figures. Each round times all
folders once; the figures are the best round's totals. Also prints the five folders that
took longest in the best round and the counts of footprints accepted and refused. Exits 0,
or 2 when there is no stock library.

    scripts/measure-kicad-import.py --korvlib build/korvlib [--rounds 3] [FOOTPRINTS]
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
#include <sys/wait.h>
#include <time.h>
#include <fcntl.h>
extern char **environ;
/* argv: the program and its arguments; prints the wall clock of one run in ms and the
   exit status. Its output goes to /dev/null, its errors to the runner's own. */
int main(int argc, char **argv) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    struct timespec a, b;
    pid_t pid;
    int status;
    clock_gettime(CLOCK_MONOTONIC, &a);
    if (posix_spawn(&pid, argv[1], &fa, NULL, argv + 1, environ) != 0) return 2;
    waitpid(pid, &status, 0);
    clock_gettime(CLOCK_MONOTONIC, &b);
    printf("%.3f %d\n", (b.tv_sec - a.tv_sec) * 1e3 + (b.tv_nsec - a.tv_nsec) / 1e6,
           WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return 0;
}
"""


def timed(runner, argv):
    out = subprocess.run([runner] + argv, capture_output=True, text=True, check=True).stdout
    ms, status = out.split()
    return float(ms), int(status)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--korvlib", required=True)
    ap.add_argument("--rounds", type=int, default=3)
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
    cat = "/bin/cat"
    with tempfile.TemporaryDirectory() as tmp:
        runner = os.path.join(tmp, "runner")
        src = runner + ".c"
        with open(src, "w") as fh:
            fh.write(RUNNER)
        subprocess.run(["cc", "-O2", "-o", runner, src], check=True)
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
        best = None
        for round_no in range(args.rounds):
            imports, version, reads = {}, 0.0, 0.0
            for i, f in enumerate(folders):
                data = os.path.join(tmp, "set%d-%d" % (round_no, i))
                subprocess.run([korvlib, "init", data], capture_output=True, check=True)
                imports[f], status = timed(runner, [korvlib, "import", "kicad", f, data])
                if status not in (0, 1):
                    print("import of %s ended with %d" % (f, status))
                    return 1
                version += timed(runner, [korvlib, "--version"])[0]
                reads += timed(runner, [cat] + files[f])[0]
                subprocess.run(["rm", "-rf", data], check=True)
            total = sum(imports.values())
            if best is None or total < best[0]:
                best = (total, version, reads, imports)
    total, version, reads, imports = best
    footprints = sum(len(v) for v in files.values())
    print("%d folders, %d footprints: %d accepted, %d refused" %
          (len(folders), footprints, accepted, refused))
    print("import kicad of every folder into a fresh data set: %.3f s in all "
          "(the best of %d rounds)" % (total / 1e3, args.rounds))
    print("reference, the same round: korvlib --version once a folder %.3f s; "
          "cat of the same files %.3f s; import less both: %.3f s" %
          (version / 1e3, reads / 1e3, (total - version - reads) / 1e3))
    print("slowest folders:")
    for f in sorted(imports, key=imports.get, reverse=True)[:5]:
        print("  %8.1f ms  %s (%d footprints)" % (imports[f], os.path.basename(f), len(files[f])))
    return 0


if __name__ == "__main__":
    sys.exit(main())
