"""The template data set (examples/template, installed as share/korvlib/template) is one
the program starts on: the four loading lines and no error, the main menu; LIST LIBRARY
answers with a message frame (the library has only the 49 reserved entries) that a key
takes away again; ESC leaves with code 0 and no file is changed."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

BLUE = (0, 0, 119)


def main():
    korvlib = os.path.abspath(os.environ.get("KORV_E2E_KORVLIB", ""))
    source = os.environ.get("KORV_E2E_SOURCE_DIR", "")
    template = os.path.join(source, "examples", "template")
    if not os.path.exists(korvlib) or not os.path.isdir(template):
        print("KORV_E2E_KORVLIB and KORV_E2E_SOURCE_DIR name the program and the sources")
        return 1
    check = harness.Checks()
    with harness.Display(1280, 1024) as d, harness.temp_folder() as tmp:
        harness.copy_tree(template, tmp)
        before = harness.snapshot_files(tmp)
        check.equal(sorted(before), ["tezo.lib", "tezo.nam", "tezo.sys", "tezo.unt"],
                    "the template holds the four data files")
        with d.start([korvlib], cwd=tmp) as app:
            app.wait_window()
            harness.wait_until(lambda: app.grab_screen().pixel(639, 31) == BLUE, "the main menu")
            app.wait_still()
            lines = [l for l in app.output() if l.strip()]
            check.equal(len(lines), 4, "four loading lines on the console")
            check.equal([l for l in lines if "ERROR" in l], [], "no error line")

            app.key_and_wait("Down")
            app.key_and_wait("Down")  # LIST  LIBRARY
            highlighted = app.wait_still()
            framed = app.key_and_wait("Return")
            check.that(framed.rows != highlighted.rows,
                       "LIST LIBRARY on the reserved words alone shows a message frame")
            back = app.key_and_wait("space")
            check.equal(back.rows, highlighted.rows, "a key takes the frame away")
            app.key("Escape")
            check.equal(app.wait_exit(), 0, "ESC ends the program with code 0")
        check.equal(harness.snapshot_files(tmp), before, "no file changed")
    check.finish()


if __name__ == "__main__":
    harness.run_scenario(main)
