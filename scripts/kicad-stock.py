#!/usr/bin/python3
"""korvlib import kicad and export kicad over the whole stock footprint library of the
installed KiCad (`make test-kicad`), with the pcbnew module of Debian's KiCad
(scripts/setup-deps.sh kicad):

1. the import table: each .pretty folder imported into a fresh data set at the default
   pitch; footprints seen, accepted, refused, and the refusals by reason (a footprint
   refused for several reasons counts under each); no footprint may be refused for its
   name;
2. the round-trip table: each data set exported again, and each accepted footprint loaded
   by pcbnew from the export and from the stock library: pad numbers, positions, sizes,
   drills, shapes and angles must be identical, and the file byte-identical (the units
   are not edited);
3. the same with every unit taken as edited (the link file's record of the imported pins
   given one pin more), so that export draws the footprint anew from the pins with the
   original pads and mounting holes: pads identical again.

Usage: scripts/kicad-stock.py KORVLIB [FOOTPRINTS]   (default /usr/share/kicad/footprints)
Exit status: 0 all passed, 1 a check failed, 2 no KiCad or no stock library."""
import collections
import os
import re
import subprocess
import sys
import tempfile

try:
    import pcbnew
except ImportError:
    print("no KiCad here: scripts/setup-deps.sh kicad installs it; run this with /usr/bin/python3")
    sys.exit(2)

# The kinds of refusal, by the words their reason begins with or holds.
REASONS = [
    ("surface pads", re.compile(r"surface pad")),
    ("off the grid", re.compile(r"is not on the grid")),
    ("wider than the reachable area", re.compile(r"it spans \d+ x \d+ grid points")),
    ("a pad number given twice", re.compile(r"is given to more than one pad")),
    ("pads not numbered 1, 2, 3", re.compile(r"not numbered 1, 2, 3")),
    ("a pad number missing", re.compile(r"the pads are not numbered 1 to")),
    ("no pads", re.compile(r"it has no (numbered )?pads")),
    ("more than 255 pins", re.compile(r"it has \d+ p(ins|ads); a unit has at most")),
    ("two pads on one grid point", re.compile(r"lie on the same grid point")),
    ("the unit store is full", re.compile(r"the unit store is full")),
    ("no free slot", re.compile(r"unit slots is in use")),
    ("the name", re.compile(r"the name \"|a unit named")),
    ("not a footprint", re.compile(r"not a KiCad footprint")),
]


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, **kw)


def reasons_of(line):
    text = line.split(": refused: ", 1)[1]
    kinds = set(kind for kind, pattern in REASONS if pattern.search(text))
    return kinds or {"other: " + text}


def pads_of(fp):
    pads = []
    for p in fp.Pads():
        pads.append((p.GetNumber(), p.GetPosition().x, p.GetPosition().y, p.GetSize().x,
                     p.GetSize().y, p.GetDrillSize().x, p.GetDrillSize().y, p.GetShape(),
                     p.GetDrillShape(), p.GetOrientation().AsDegrees()
                     if hasattr(p.GetOrientation(), "AsDegrees") else p.GetOrientation(),
                     p.GetAttribute()))
    return sorted(pads)


def table(title, rows):
    print(title)
    width = max(len(r[0]) for r in rows)
    for name, value in rows:
        print("  %-*s %6d" % (width, name, value))


def compare(src, out, names):
    """For each name, one line: the verdict, a tab, the name."""
    plugin = pcbnew.IO_MGR.PluginFind(pcbnew.IO_MGR.KICAD_SEXP)
    for name in names:
        try:
            a = plugin.FootprintLoad(src, name)
            b = plugin.FootprintLoad(out, name)
        except Exception:  # noqa: BLE001  pcbnew raises its own IO errors
            a = b = None
        if a is None or b is None:
            verdict = "not loaded"
        else:
            verdict = "pads identical" if pads_of(a) == pads_of(b) else "pads differ"
        print(verdict + "\t" + name, flush=True)
    return 0


def main():
    if len(sys.argv) > 3 and sys.argv[1] == "--compare":
        return compare(sys.argv[2], sys.argv[3], sys.argv[4:])
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip().splitlines()[-2])
        return 2
    korvlib = os.path.abspath(sys.argv[1])
    stock = sys.argv[2] if len(sys.argv) == 3 else "/usr/share/kicad/footprints"
    libraries = sorted(d for d in os.listdir(stock) if d.endswith(".pretty")) \
        if os.path.isdir(stock) else []
    if not libraries:
        print("no stock footprint library in %s (Debian's kicad-footprints)" % stock)
        return 2
    print("KiCad %s, %s, %d libraries in %s" % (pcbnew.Version(), korvlib, len(libraries), stock))
    failures = []
    seen = accepted = refused = 0
    by_reason = collections.Counter()
    every_reason_lines = 0
    trip = collections.Counter()
    bad_examples = []
    with tempfile.TemporaryDirectory(prefix="korv-stock-") as tmp:
        for n, lib in enumerate(libraries):
            src = os.path.join(stock, lib)
            files = sorted(f for f in os.listdir(src) if f.endswith(".kicad_mod"))
            seen += len(files)
            data = os.path.join(tmp, "set%d" % n)
            run([korvlib, "init", data])
            r = run([korvlib, "import", "kicad", src, data])
            added = re.findall(r"^korvlib import kicad: added unit \d+ \"[^\"]*\" \(\d+ pins?\) "
                               r"from .*/([^/]*)\.kicad_mod$", r.stdout, re.M)
            accepted += len(added)
            for line in r.stderr.splitlines():
                if ": refused: " in line:
                    refused += 1
                    kinds = reasons_of(line)
                    every_reason_lines += len(kinds) > 1
                    for k in kinds:
                        by_reason[k] += 1
            if not added:
                continue
            for mode in ("kept", "edited"):
                if mode == "edited":
                    link = os.path.join(data, "korvlib.link")
                    with open(link, encoding="utf-8", errors="surrogateescape") as f:
                        text = f.read()
                    # One pin more on record than the unit has: its pins no longer match.
                    text = re.sub(r"\(pins((?: \d+)*)\)", r"(pins\1 0 0)", text)
                    with open(link, "w", encoding="utf-8", errors="surrogateescape") as f:
                        f.write(text)
                out = os.path.join(tmp, "out%d-%s.pretty" % (n, mode))
                e = run([korvlib, "export", "kicad", data, "-o", out])
                if e.returncode != 0:
                    failures.append("export of %s (%s): %s" % (lib, mode, e.stderr.strip()))
                    continue
                # pcbnew keeps what it loads: one process per library keeps that bounded.
                c = run([sys.executable, os.path.abspath(__file__), "--compare", src, out] + added)
                verdicts = dict(line.split("\t", 1)[::-1] for line in c.stdout.splitlines()
                                if "\t" in line)
                for name in added:
                    trip[mode + " seen"] += 1
                    verdict = verdicts.get(name, "not loaded")
                    trip[mode + " " + verdict] += 1
                    if verdict != "pads identical":
                        bad_examples.append("%s/%s (%s): %s" % (lib, name, mode, verdict))
                    if mode == "kept":
                        with open(os.path.join(src, name + ".kicad_mod"), "rb") as f1, \
                                open(os.path.join(out, name + ".kicad_mod"), "rb") as f2:
                            same = f1.read() == f2.read()
                        trip["kept byte-identical" if same else "kept bytes differ"] += 1
                        if not same:
                            bad_examples.append("%s/%s: bytes differ" % (lib, name))
    table("import (each .pretty into a fresh data set, default pitch)",
          [("seen", seen), ("accepted", accepted), ("refused", refused),
           ("refusal lines with more than one reason", every_reason_lines)] +
          [("refused: " + k, v) for k, v in by_reason.most_common()])
    table("round trip (export kicad, then pcbnew loads both)",
          [(k, trip[k]) for k in ("kept seen", "kept pads identical", "kept pads differ",
                                  "kept byte-identical", "kept bytes differ", "kept not loaded",
                                  "edited seen", "edited pads identical", "edited pads differ",
                                  "edited not loaded")])
    for line in bad_examples[:20]:
        print("  " + line)
    if by_reason["the name"]:
        failures.append("%d footprints refused for their name" % by_reason["the name"])
    if accepted < 1900:
        failures.append("only %d footprints accepted" % accepted)
    if bad_examples:
        failures.append("%d footprints do not come back" % len(bad_examples))
    for f in failures:
        print("FAIL  " + f)
    print("%d checks failed" % len(failures) if failures else "all stock-library checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
