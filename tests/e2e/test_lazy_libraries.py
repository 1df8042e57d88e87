"""The command line loads only what it uses: korvlib itself needs none of the window's,
the printer's or the window system's libraries, and the subcommands initialise none of
them (as the dynamic loader reports with LD_DEBUG=libs); the editor's module loads them
when the editor starts, from lib/korvlib/ beside the program; a program whose module is
missing says so, naming the file, and ends with 1."""

import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEMO = os.path.join(SOURCE, "examples", "demo")
# Libraries of the window, the printer and the desktop's window systems.
LARGE = re.compile(r"lib(SDL2|cups|X11|xcb|wayland|pulse|asound|gnutls|drm|GL|EGL|png|cairo)\b")


def initialised(korvlib, args, cwd):
    """The libraries the dynamic loader initialised for one run, and the run's result."""
    env = dict(os.environ, LD_DEBUG="libs")
    r = subprocess.run([korvlib] + args, cwd=cwd, env=env, capture_output=True, text=True,
                       timeout=harness.WAIT_S, stdin=subprocess.DEVNULL)
    libs = re.findall(r"calling init: (\S+)", r.stderr)
    return [os.path.basename(lib) for lib in libs], r


def main():
    korvlib = harness.korvlib_path()
    check = harness.Checks()
    with harness.temp_folder() as tmp:
        demo = os.path.join(tmp, "demo")
        shutil.copytree(DEMO, demo)
        needed = subprocess.run(["ldd", korvlib], capture_output=True, text=True).stdout
        check.equal(LARGE.findall(needed), [], "the program links none of the large libraries")
        for args in (["--version"], ["check", "demo"], ["list", "library", "demo"],
                     ["show", "demo/tezo.lib"], ["export", "csv", "demo", "-o", "-"],
                     ["catalogue", "demo", "-o", "demo.html"]):
            libs, r = initialised(korvlib, args, tmp)
            check.that(libs and r.returncode in (0, 1),
                       "%s ran (exit %d, %d libraries)" % (" ".join(args), r.returncode,
                                                            len(libs)))
            check.equal([lib for lib in libs if LARGE.search(lib)], [],
                        "korvlib %s initialises no window, printer or X library"
                        % " ".join(args))

        # The catalogue's PDF loads cairo from the catalogue's module, and only then.
        libs, r = initialised(korvlib, ["catalogue", "demo", "-o", "demo.pdf"], tmp)
        check.equal(r.returncode, 0, "catalogue -o demo.pdf ends with 0")
        check.that(any(lib.startswith("libcairo") for lib in libs),
                   "the catalogue's PDF loads cairo through its module")

        # The program without its module: the editor cannot start, and says which file.
        lone = os.path.join(tmp, "bin")
        os.makedirs(lone)
        shutil.copy(korvlib, lone)
        env = dict(os.environ, DISPLAY=":9999")
        r = subprocess.run([os.path.join(lone, "korvlib"), demo], cwd=tmp, env=env,
                           capture_output=True, text=True, timeout=harness.WAIT_S,
                           stdin=subprocess.DEVNULL)
        check.equal(r.returncode, 1, "without its module the editor ends with 1")
        check.that(r.stderr.startswith("korvlib: cannot start the editor: korvlib-editor.so "
                                       "is not installed (looked for "),
                   "and names the module it looked for: %r" % r.stderr)

    # With its module, the editor loads the window's libraries when it starts.
    with harness.Display() as d, harness.temp_folder() as tmp:
        harness.write_data_set(tmp, library_entries=10, units=5)
        with d.start([korvlib], cwd=tmp, env={"LD_DEBUG": "libs"}) as app:
            app.wait_window()
            app.key("Escape")
            app.wait_exit()
            libs = [os.path.basename(m.group(1)) for m in
                    (re.search(r"calling init: (\S+)", line) for line in app.errors()) if m]
            check.that(any(lib.startswith("korvlib-editor.so") for lib in libs) and
                       any(lib.startswith("libSDL2") for lib in libs),
                       "the editor loads its module and SDL with it")
    return check.finish()


if __name__ == "__main__":
    harness.run_scenario(main)
