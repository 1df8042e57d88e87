#!/usr/bin/python3
"""The checks of korvlib's KiCad subcommands against KiCad itself (`make test-kicad`), with
the pcbnew module of Debian's KiCad (scripts/setup-deps.sh kicad):

1. export kicad of the demo and of a full unit store (1,000 units, the store filled):
   KiCad loads every footprint, each with its pads inside its courtyard (kicad-load.py);
2. export equ of the demo: every line is read by the rules of KiCad's footprint assignment
   tool, and KiCad finds each footprint it names in the exported library;
3. the footprints that kicad-fixtures.py writes now with this KiCad import as the committed
   fixtures do (the fixtures are still what KiCad writes);
4. import kicad of footprints of 8 MiB (many pads, one long pad number, many lists) with
   400,000 KiB of address space (ulimit -v) refuses each with a reason, exit 1 or 2, and
   leaves the data set as it was.

Usage: scripts/kicad-check.py KORVLIB
Exit status: 0 all passed, 1 a check failed, 2 no KiCad."""
import os
import random
import subprocess
import sys
import tempfile

try:
    import pcbnew
except ImportError:
    print("no KiCad here: scripts/setup-deps.sh kicad installs it; run this with /usr/bin/python3")
    sys.exit(2)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what)
    if not ok:
        failures.append(what)


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, **kw)


def field(v, width):
    return "%*d" % (width, v)


def unit_number(v):
    return (" " if v >= 100 or v <= -10 else "") + field(v, 3)


def write_full_store(folder):
    """The template's tezo.sys and tezo.lib, and 1,000 units of 12 pins each: 32,000 of
    the 32,768 bytes of the unit store."""
    os.makedirs(folder)
    for name in ("tezo.sys", "tezo.lib"):
        with open(os.path.join(ROOT, "examples", "template", name), "rb") as src, \
                open(os.path.join(folder, name), "wb") as dst:
            dst.write(src.read())
    rng = random.Random(20)
    unt = [field(1000, 5)]
    nam = [field(1000, 5)]
    for slot in range(1000):
        points = set()
        pins = []
        while len(pins) < 12:
            p = (rng.randrange(35), rng.randrange(39))
            if p not in points:
                points.add(p)
                pins.append(p)
        line = "".join(unit_number(v) for v in [12, 0, slot, 0, 0, 0, 0, 0])
        line += "".join(unit_number(x) + unit_number(y) for x, y in pins)
        unt.append(line)
        nam += [field(slot, 5), "FULL%d" % slot]
    for name, lines in (("tezo.unt", unt), ("tezo.nam", nam)):
        with open(os.path.join(folder, name), "wb") as f:
            f.write("".join(l + "\r\n" for l in lines).encode())


def load_with_kicad(pretty, plots, count):
    r = run([sys.executable, os.path.join(ROOT, "scripts", "kicad-load.py"), pretty, plots])
    print(r.stdout.rstrip())
    check(r.returncode == 0 and ("loaded %d of %d" % (count, count)) in r.stdout,
          "KiCad loads all %d footprints of %s" % (count, os.path.basename(pretty)))


def read_equ(text):
    """The lines of an equivalence file as KiCad's footprint assignment tool reads them:
    blank lines and lines whose first character after blanks is # are skipped; the others
    are 'VALUE' 'LIBRARY:FOOTPRINT'."""
    pairs = []
    for line in text.splitlines():
        s = line.strip()
        if not s or s.startswith("#"):
            continue
        parts = s.split("'")
        if len(parts) != 5 or parts[0] or parts[4] or not parts[2].strip() == "" or not parts[2]:
            return None, line
        pairs.append((parts[1], parts[3]))
    return pairs, None


def big_footprints(folder):
    """Footprints of 8 MiB less a little, each of a kind the reader must keep small: many
    pads, one long number, deep and many lists."""
    size = (8 << 20) - 64
    made = {}
    pad = '(pad "%d" thru_hole circle (at 0 0))'
    pads, n = ['(footprint "BIG"'], 0
    total = len(pads[0])
    while total < size - 80:
        p = pad % n
        pads.append(p)
        total += len(p)
        n += 1
    made["PADS"] = "".join(pads) + ")"
    made["NUMBER"] = '(footprint "N" (pad "' + "1" * (size - 60) + '" thru_hole (at 0 0)))'
    made["LISTS"] = '(footprint "L" ' + "(a)" * ((size - 40) // 3) + ")"
    paths = []
    for name, text in made.items():
        path = os.path.join(folder, name + ".kicad_mod")
        with open(path, "w") as f:
            f.write(text)
        paths.append(path)
    return paths


def check_memory_bound(korvlib, tmp):
    """import kicad of 8 MiB footprints with 400,000 KiB of address space: a reason and exit
    1 or 2, the data set unchanged, never an abort."""
    data = os.path.join(tmp, "memory")
    run([korvlib, "init", data])
    files = sorted(os.listdir(data))
    before = {f: open(os.path.join(data, f), "rb").read() for f in files
              if os.path.isfile(os.path.join(data, f))}
    src = os.path.join(tmp, "big")
    os.makedirs(src)
    for path in big_footprints(src):
        r = run(["sh", "-c", 'ulimit -v 400000 && exec "$0" import kicad "$1" "$2"', korvlib,
                 path, data])
        name = os.path.basename(path)
        check(r.returncode in (1, 2) and ": refused: " in r.stderr,
              "import kicad of the 8 MiB %s under ulimit -v 400000: exit %d, %s" % (
                  name, r.returncode, r.stderr.strip().split(": refused: ")[-1][:70]))
    after = {f: open(os.path.join(data, f), "rb").read() for f in files
             if os.path.isfile(os.path.join(data, f))}
    check(after == before and sorted(os.listdir(data)) == files,
          "the data set is unchanged after them")


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-2])
        return 2
    korvlib = os.path.abspath(sys.argv[1])
    print("KiCad %s, %s" % (pcbnew.Version(), korvlib))
    with tempfile.TemporaryDirectory(prefix="korv-kicad-") as tmp:
        demo = os.path.join(ROOT, "examples", "demo")
        demo_pretty = os.path.join(tmp, "korvanex.pretty")
        r = run([korvlib, "export", "kicad", demo, "-o", demo_pretty])
        check(r.returncode == 0, "export kicad of the demo: " + r.stdout.strip())
        load_with_kicad(demo_pretty, os.path.join(tmp, "plots-demo"), 34)

        full = os.path.join(tmp, "full")
        write_full_store(full)
        full_pretty = os.path.join(tmp, "full.pretty")
        r = run([korvlib, "export", "kicad", full, "-o", full_pretty])
        check(r.returncode == 0, "export kicad of a full unit store: " + r.stdout.strip())
        load_with_kicad(full_pretty, os.path.join(tmp, "plots-full"), 1000)

        equ = os.path.join(tmp, "korvanex.equ")
        r = run([korvlib, "export", "equ", demo, "-o", equ, "--library", "korvanex"])
        check(r.returncode == 0, "export equ of the demo: " + r.stdout.strip())
        with open(equ) as f:
            pairs, bad = read_equ(f.read())
        check(pairs is not None and len(pairs) > 0,
              "the reader's grammar takes every line (%s)" % (
                  "%d associations" % len(pairs) if pairs else "not: %r" % bad))
        missing = [fp for _, fp in pairs or []
                   if not fp.startswith("korvanex:") or
                   pcbnew.FootprintLoad(demo_pretty, fp.split(":", 1)[1]) is None]
        check(not missing, "KiCad finds every footprint the associations name%s" % (
            "" if not missing else ": not " + ", ".join(missing[:5])))

        fresh = os.path.join(tmp, "fresh.pretty")
        r = run([sys.executable, os.path.join(ROOT, "scripts", "kicad-fixtures.py"), fresh])
        check(r.returncode == 0, "kicad-fixtures.py writes the fixtures anew")
        results = []
        for pretty in (os.path.join(ROOT, "tests", "kicad", "fixtures.pretty"), fresh):
            data = os.path.join(tmp, "import-" + os.path.basename(pretty))
            run([korvlib, "init", data])
            r = run([korvlib, "import", "kicad", pretty, data])
            with open(os.path.join(data, "tezo.unt"), "rb") as f1, \
                    open(os.path.join(data, "tezo.nam"), "rb") as f2:
                results.append((r.returncode, f1.read(), f2.read(),
                                len(r.stderr.splitlines())))
        check(results[0] == results[1] and results[0][0] == 1,
              "the committed fixtures import as the footprints this KiCad writes now "
              "(exit %d, %d refused)" % (results[1][0], results[1][3]))
        check_memory_bound(korvlib, tmp)
    print("%d checks failed" % len(failures) if failures else "all KiCad checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
