#!/usr/bin/env python3
"""Drives the real korvlib under a virtual X display (Xvfb) through a short walkthrough
and keeps a screenshot (Ctrl+F5) of every stage: the main menu, the library editor, a move
in its list, a find (F, a part of a name in the prompt, RETURN), its function menu, the
unit editor and a move in it; then it leaves, answering N to any question, so no data file
is changed. The program runs on a temporary copy of the data folder.

    scripts/walkthrough.py [--korvlib build/korvlib] [--data run/demo]
                           [--out run/screenshots] [--docs docs/screenshot.png]
"""

import argparse
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
import harness  # noqa: E402

BLUE = (0, 0, 119)


def title_band_is_blue(app):
    pic = app.grab_screen()
    return sum(1 for x in range(0, 640, 4) if pic.pixel(x, 31) == BLUE) > 100


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--korvlib", default=os.path.join(HERE, "..", "build", "korvlib"))
    ap.add_argument("--data", default=os.path.join(HERE, "..", "run", "demo"))
    ap.add_argument("--out", default=os.path.join(HERE, "..", "run", "screenshots"))
    ap.add_argument("--docs", help="also copy the library editor's picture here")
    args = ap.parse_args()

    korvlib = os.path.abspath(args.korvlib)
    if not os.path.exists(korvlib):
        print("walkthrough: no program at %s (make build first)" % korvlib)
        return 1
    for tool in ("Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            print("walkthrough: %s is not installed (scripts/setup-deps.sh installs it)" % tool)
            return 1
    os.makedirs(args.out, exist_ok=True)

    stages = []  # (file name in --out, path of the program's screenshot)
    with harness.Display(1280, 1024) as d, harness.temp_folder("korv-walk-") as tmp:
        harness.copy_tree(args.data, tmp)
        with d.start([korvlib], cwd=tmp) as app:
            app.wait_window()
            try:
                harness.wait_until(lambda: title_band_is_blue(app), "the main menu", 20)
            except TimeoutError:
                print("walkthrough: the main menu did not come up")
                print("\n".join(app.output() + app.errors()))
                return 1
            app.wait_still()

            def shot(name):
                path, _ = app.screenshot()
                stages.append((name, path))
                print("walkthrough: %-28s %s" % (name, os.path.join(args.out, name)))

            def keys(*names):
                for n in names:
                    try:
                        app.key_and_wait(n)
                    except TimeoutError:
                        print("walkthrough: the key %s changed nothing on the screen" % n)

            shot("01-main-menu.png")
            keys("Return")  # EDIT  LIBRARY
            shot("02-library-editor.png")
            keys("Down", "Down", "Down")
            shot("03-library-cursor-moved.png")
            keys("f")  # FIND: the name prompt
            app.type("LM3")
            app.wait_still()
            shot("04-library-find-prompt.png")
            keys("Return")  # the next entry whose name holds LM3
            shot("05-library-find.png")
            keys("Return")  # the function menu
            shot("06-library-function-menu.png")
            keys("Escape", "Escape")  # close the menu, leave the editor
            shot("07-main-menu-again.png")
            keys("Down", "Return")  # EDIT  UNIT
            shot("08-unit-editor.png")
            keys("Down", "Down")
            shot("09-unit-cursor-moved.png")
            keys("Escape")
            app.key("Escape")  # leave the main menu
            for _ in range(3):  # answer N to whatever exit question comes
                try:
                    app.wait_exit(5)
                    break
                except TimeoutError:
                    app.key("n")
            code = app.wait_exit()
        for name, path in stages:
            shutil.copyfile(path, os.path.join(args.out, name))
        if args.docs:
            os.makedirs(os.path.dirname(os.path.abspath(args.docs)), exist_ok=True)
            shutil.copyfile(dict(stages)["06-library-function-menu.png"], args.docs)
            print("walkthrough: %s written" % args.docs)
    print("walkthrough: korvlib ended with code %d; %d screenshots in %s" %
          (code, len(stages), args.out))
    return 0 if code == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
