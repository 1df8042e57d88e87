#!/usr/bin/python3
"""Writes the small footprint library that the tests of `korvlib import kicad` read, with
KiCad's own writer (the pcbnew module of an installed KiCad 6 or later, run with the
system's python3), so that the files are as KiCad writes them. It was run once and its
output committed as tests/kicad/fixtures.pretty; run it again only to renew them.

Usage: scripts/kicad-fixtures.py [OUT.pretty]   (default tests/kicad/fixtures.pretty)
Exit status: 0 written, 2 no KiCad."""
import os
import shutil
import sys

try:
    import pcbnew
except ImportError:
    print("no KiCad here: the pcbnew module of an installed KiCad is needed (scripts/"
          "setup-deps.sh kicad, then run this with /usr/bin/python3)")
    sys.exit(2)

# name: [(number, kind, x mm, y mm)], kind "pth", "npth" or "smd". Positions relative to
# the footprint's origin, y down, as in KiCad.
FOOTPRINTS = {
    # On the grid of 1.27 mm, origin on pin 1: a standard DIP-8 and an inline TO-92.
    "DIP8": [(str(k + 1), "pth", 0.0, 2.54 * k) for k in range(4)] +
            [(str(8 - k), "pth", 7.62, 2.54 * k) for k in range(4)],
    "TO92": [("1", "pth", 0.0, 0.0), ("2", "pth", 1.27, 0.0), ("3", "pth", 2.54, 0.0)],
    # On the grid, but centred on the origin as many of KiCad's footprints are: moved so
    # that its first column and row are 0.
    "RAXIAL": [("1", "pth", -5.08, 0.0), ("2", "pth", 5.08, 0.0)],
    # Lower-case letters: the unit is named in capitals, as the editor's prompt does.
    "pinhdr2x3": [(str(2 * r + c + 1), "pth", 2.54 * c, 2.54 * r)
                  for r in range(3) for c in range(2)],
    # Pads numbered in another order than they lie: pins follow the numbers.
    "SIP4REV": [("4", "pth", 0.0, 0.0), ("3", "pth", 2.54, 0.0), ("2", "pth", 5.08, 0.0),
                ("1", "pth", 7.62, 0.0)],
    # Refused: 2 mm pitch is off the grid of 1.27 mm.
    "JSTPH2": [("1", "pth", 0.0, 0.0), ("2", "pth", 2.0, 0.0)],
    # Refused: surface pads.
    "SOT23": [("1", "smd", -0.95, 1.1), ("2", "smd", 0.95, 1.1), ("3", "smd", 0.0, -1.1)],
    # Refused: pad number 2 twice (a shield tab, say).
    "TAB3": [("1", "pth", 0.0, 0.0), ("2", "pth", 2.54, 0.0), ("2", "pth", 5.08, 0.0)],
    # Refused: a name the editor's unit names cannot have.
    "CONN-2": [("1", "pth", 0.0, 0.0), ("2", "pth", 2.54, 0.0)],
}


def make(name, pads):
    fp = pcbnew.FOOTPRINT(None)
    fp.SetFPID(pcbnew.LIB_ID("", name))
    fp.SetReference("REF**")
    fp.SetValue(name)
    fp.SetAttributes(pcbnew.FP_THROUGH_HOLE)
    for number, kind, x, y in pads:
        pad = pcbnew.PAD(fp)
        pad.SetNumber(number)
        if kind == "smd":
            pad.SetAttribute(pcbnew.PAD_ATTRIB_SMD)
            pad.SetShape(pcbnew.PAD_SHAPE_RECT)
            pad.SetSize(pcbnew.wxSizeMM(0.9, 0.8))
            pad.SetLayerSet(pad.SMDMask())
        else:
            pad.SetAttribute(pcbnew.PAD_ATTRIB_PTH)
            pad.SetShape(pcbnew.PAD_SHAPE_RECT if number == "1" else pcbnew.PAD_SHAPE_CIRCLE)
            pad.SetSize(pcbnew.wxSizeMM(1.6, 1.6))
            pad.SetDrillSize(pcbnew.wxSizeMM(0.8, 0.8))
            pad.SetLayerSet(pad.PTHMask())
        pos = pcbnew.wxPointMM(x, y)
        pad.SetPos0(pos)
        pad.SetPosition(pos)
        fp.Add(pad)
    return fp


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "tests", "kicad",
                                                            "fixtures.pretty")
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    pcbnew.FootprintLibCreate(out)
    for name, pads in FOOTPRINTS.items():
        pcbnew.FootprintSave(out, make(name, pads))
    names = sorted(pcbnew.FootprintEnumerate(out))
    print("KiCad %s wrote %d footprints in %s: %s" % (pcbnew.Version(), len(names), out,
                                                     ", ".join(names)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
