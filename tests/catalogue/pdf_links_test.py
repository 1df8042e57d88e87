#!/usr/bin/env python3
"""Every link of the demo's catalogue PDF leads where its text says: the unit named under
a part's link (as poppler reads the text inside the link's rectangle) is the unit whose
page the link opens (as qpdf reads the link's destination). Every bookmark of a unit opens
that unit's page.

Usage: pdf_links_test.py KORVLIB DEMO_DIR      exit 0 when all holds
"""
import json
import os
import subprocess
import sys
import tempfile


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def page_text(pdf, page, box=None):
    args = ["pdftotext", "-f", str(page), "-l", str(page)]
    if box is not None:
        x, y, w, h = box
        args += ["-x", str(int(x)), "-y", str(int(y)), "-W", str(int(w) + 1), "-H",
                 str(int(h) + 1)]
    return subprocess.run(args + [pdf, "-"], check=True, capture_output=True,
                          text=True).stdout


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    korvlib, demo = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory(prefix="korv-catalogue-") as work:
        pdf = os.path.join(work, "demo.pdf")
        subprocess.run([korvlib, "catalogue", demo, "-o", pdf], check=True)
        doc = json.loads(subprocess.run(["qpdf", "--json", pdf], check=True,
                                        capture_output=True, text=True).stdout)
        objects = doc["qpdf"][1]
        page_of = {p["object"]: p["pageposfrom1"] for p in doc["pages"]}
        links = 0
        for page in doc["pages"]:
            value = objects["obj:" + page["object"]]["value"]
            height = value["/MediaBox"][3]
            for ref in value.get("/Annots", []):
                annot = objects["obj:" + ref]["value"]
                if annot.get("/Subtype") != "/Link":
                    continue
                x0, y0, x1, y1 = annot["/Rect"]
                # pdftotext measures from the top at 72 dots an inch (its default).
                label = page_text(pdf, page["pageposfrom1"],
                                  (x0, height - y1, x1 - x0, y1 - y0)).split()
                target = page_of[annot["/Dest"][0]]
                heading = page_text(pdf, target).splitlines()[0]
                if heading != "Unit " + " ".join(label):
                    fail("page %d: the link %s opens page %d, '%s'" %
                         (page["pageposfrom1"], label, target, heading))
                links += 1
        if links == 0:
            fail("no links")
        units = 0
        for page in doc["pages"]:
            for mark in page["outlines"]:
                title = mark["title"]
                if title[:1].isdigit():
                    heading = page_text(pdf, page["pageposfrom1"]).splitlines()[0]
                    if heading != "Unit " + title:
                        fail("the bookmark %s opens '%s'" % (title, heading))
                    units += 1
        if units == 0:
            fail("no unit bookmarks")
    print("%d links and %d unit bookmarks open their units' pages" % (links, units))
    return 0


if __name__ == "__main__":
    sys.exit(main())
