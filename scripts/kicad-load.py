#!/usr/bin/python3
"""Loads every footprint of a library written by `korvlib export kicad` with KiCad's own
reader (the pcbnew module of an installed KiCad 6 or later, run with the system's python3),
checks that each has its pads inside its courtyard, and plots copper, silkscreen and
courtyard of all of them, side by side on one board, as SVG files.

Usage: scripts/kicad-load.py LIB.pretty OUTDIR
Exit status: 0 all loaded, 1 a footprint did not load or has a pad outside its courtyard,
2 no KiCad."""
import math
import os
import sys

try:
    import pcbnew
except ImportError:
    print("no KiCad here: the pcbnew module of an installed KiCad is needed (apt-get install "
          "kicad, then run this with /usr/bin/python3)")
    sys.exit(2)


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-3])
        return 2
    lib, outdir = sys.argv[1], sys.argv[2]
    names = sorted(pcbnew.FootprintEnumerate(lib))
    print("KiCad %s, %s: %d footprints" % (pcbnew.Version(), lib, len(names)))
    board = pcbnew.BOARD()
    loaded = 0
    bad = 0
    footprints = []
    for name in names:
        fp = pcbnew.FootprintLoad(lib, name)
        if fp is None:
            print("not loaded: " + name)
            bad += 1
            continue
        loaded += 1
        footprints.append((name, fp))
    # Side by side in a square of cells as large as the largest footprint, which keeps even
    # 1,000 of them inside KiCad's coordinate range (about 2 m either way).
    cell_w = cell_h = 1
    for _, fp in footprints:
        box = fp.GetBoundingBox()
        cell_w = max(cell_w, box.GetWidth())
        cell_h = max(cell_h, box.GetHeight())
    cell_w += pcbnew.FromMM(5)
    cell_h += pcbnew.FromMM(5)
    columns = max(1, int(math.ceil(math.sqrt(len(footprints)))))
    for i, (name, fp) in enumerate(footprints):
        fp.SetReference("U%d" % (i + 1))
        fp.SetPosition(pcbnew.wxPoint(pcbnew.FromMM(20) + (i % columns) * cell_w,
                                      pcbnew.FromMM(20) + (i // columns) * cell_h))
        board.Add(fp)
        fp.BuildCourtyardCaches()
        court = fp.GetCourtyard(pcbnew.F_CrtYd)
        pads = list(fp.Pads())
        inside = court.OutlineCount() == 1 and all(
            court.Contains(pcbnew.VECTOR2I(p.GetPosition().x, p.GetPosition().y)) for p in pads)
        if not inside:
            print("%s: a pad outside the courtyard" % name)
            bad += 1
    print("loaded %d of %d, every pad inside its courtyard in %d" %
          (loaded, len(names), len(names) - bad))
    os.makedirs(outdir, exist_ok=True)
    board_file = os.path.join(outdir, "footprints.kicad_pcb")
    board.Save(board_file)
    board.SetFileName(board_file)  # names the plots footprints-F_Cu.svg, ...
    plot = pcbnew.PLOT_CONTROLLER(board)
    plot.GetPlotOptions().SetOutputDirectory(outdir)
    plot.GetPlotOptions().SetPlotFrameRef(False)
    for layer, name in ((pcbnew.F_Cu, "F_Cu"), (pcbnew.F_SilkS, "F_SilkS"),
                        (pcbnew.F_CrtYd, "F_CrtYd")):
        plot.SetLayer(layer)
        plot.OpenPlotfile(name, pcbnew.PLOT_FORMAT_SVG, name)
        plot.PlotLayer()
    plot.ClosePlot()
    print("plotted in %s: %s" % (outdir, ", ".join(sorted(f for f in os.listdir(outdir)
                                                         if f.endswith(".svg")))))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
