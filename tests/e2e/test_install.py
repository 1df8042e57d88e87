"""korvlib installed as a packager installs it: `cmake --install` with DESTDIR (what
`make install DESTDIR=...` runs) lays out the program and its editor module, the man page, the desktop entry, the
icons, the AppStream metainfo, the shell completions and the two data sets; the desktop
entry and the metainfo pass desktop-file-validate and appstreamcli validate, the man page
renders without a warning, the icons have their sizes; the uninstall step removes every file again, under the prefix named only; and the
Debian package made by CPack holds the same files."""

import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

APP_ID = "org.korvanex.korvlib"
ICON_SIZES = [16, 32, 48, 64, 128, 256]
DATA_FILES = ["tezo.lib", "tezo.nam", "tezo.sys", "tezo.unt"]

# Every file under the prefix /usr, as a package would hold it.
WANT = sorted(
    ["bin/korvlib", "lib/korvlib/korvlib-catalogue.so", "lib/korvlib/korvlib-editor.so",
     "share/man/man1/korvlib.1.gz", "share/applications/korvlib.desktop",
     "share/metainfo/%s.metainfo.xml" % APP_ID,
     "share/icons/hicolor/scalable/apps/korvlib.svg",
     "share/bash-completion/completions/korvlib", "share/zsh/site-functions/_korvlib",
     "share/fish/vendor_completions.d/korvlib.fish"] +
    ["share/icons/hicolor/%dx%d/apps/korvlib.png" % (n, n) for n in ICON_SIZES] +
    ["share/korvlib/demo/" + f for f in DATA_FILES + ["err/sample.err"]] +
    ["share/korvlib/template/" + f for f in DATA_FILES] +
    ["share/korvlib/screenshot.png", "share/doc/korvlib/copyright"])


def files_under(root):
    out = []
    for folder, _, names in os.walk(root):
        for n in names:
            out.append(os.path.relpath(os.path.join(folder, n), root))
    return sorted(out)


def run(argv, **kw):
    return subprocess.run(argv, capture_output=True, text=True, timeout=120, **kw)


def same_files(a, b, names):
    for n in names:
        with open(os.path.join(a, n), "rb") as fa, open(os.path.join(b, n), "rb") as fb:
            if fa.read() != fb.read():
                return False
    return True


def main():
    build = os.environ.get("KORV_E2E_BUILD_DIR")
    source = os.environ.get("KORV_E2E_SOURCE_DIR")
    if not build or not source:
        print("KORV_E2E_BUILD_DIR and KORV_E2E_SOURCE_DIR name the build and source folders")
        return 1
    tools = ["cmake", "cpack", "desktop-file-validate", "appstreamcli", "groff", "dpkg-deb"]
    missing = [t for t in tools if shutil.which(t) is None]
    if missing:
        harness.skip(", ".join(missing) + " not installed (scripts/setup-deps.sh installs them)")
    check = harness.Checks()
    with tempfile.TemporaryDirectory(prefix="korv-install-") as tmp:
        stage = os.path.join(tmp, "stage")
        env = dict(os.environ, DESTDIR=stage)
        r = run(["cmake", "--install", build, "--prefix", "/usr"], env=env)
        check.equal(r.returncode, 0, "cmake --install with DESTDIR ends with 0")
        usr = os.path.join(stage, "usr")
        check.equal(files_under(stage), ["usr/" + f for f in WANT],
                    "the files laid out under DESTDIR/usr")

        # The desktop entry and the metainfo as the desktop's tools check them.
        desktop = os.path.join(usr, "share/applications/korvlib.desktop")
        r = run(["desktop-file-validate", desktop])
        check.equal((r.returncode, r.stdout + r.stderr), (0, ""),
                    "desktop-file-validate accepts korvlib.desktop")
        with open(desktop, encoding="utf-8") as f:
            entry = dict(l.split("=", 1) for l in f.read().splitlines() if "=" in l)
        check.equal((entry.get("Exec"), entry.get("Icon"), entry.get("Terminal")),
                    ("korvlib %f", "korvlib", "false"),
                    "the entry starts korvlib (on a folder dropped on it) with its icon and "
                    "no terminal")
        check.equal(entry.get("MimeType"), "inode/directory;",
                    "the entry is offered for folders by a file manager")
        metainfo = os.path.join(usr, "share/metainfo/%s.metainfo.xml" % APP_ID)
        r = run(["appstreamcli", "validate", "--no-net", "--pedantic", metainfo])
        said = [l for l in (r.stdout + r.stderr).splitlines() if l.strip()]
        check.equal((r.returncode, said), (0, ["\u2714 Validation was successful."]),
                    "appstreamcli validate --pedantic accepts the metainfo without a remark")
        root = ET.parse(metainfo).getroot()
        check.equal((root.findtext("project_license"), root.findtext("url[@type='homepage']"),
                     root.find("content_rating").get("type")),
                    ("GPL-3.0-or-later", "https://www.korvanex.org/korvlib/", "oars-1.1"),
                    "the metainfo names the licence, the home page and the content rating")
        image = root.findtext("screenshots/screenshot[@type='default']/image")
        check.equal(image.rsplit("/", 1)[-1], "screenshot.png",
                    "the metainfo's screenshot is the picture installed beside the data sets")
        with open(os.path.join(usr, "share/korvlib/screenshot.png"), "rb") as a, \
                open(os.path.join(source, "docs/screenshot.png"), "rb") as b:
            check.that(a.read() == b.read(), "share/korvlib/screenshot.png is docs/screenshot.png")
        with open(os.path.join(usr, "share/doc/korvlib/copyright"), encoding="utf-8") as f:
            check.that("GNU GENERAL PUBLIC LICENSE" in f.read(2000) and
                       "Version 3" in open(os.path.join(source, "LICENSE")).read(2000),
                       "the package's copyright file is the GPL, version 3")
        r = run(["appstreamcli", "validate-tree", "--no-net", usr])
        check.that(r.returncode == 0, "appstreamcli validate-tree accepts the installed tree: " +
                   " | ".join((r.stdout + r.stderr).split("\n")[:4]))
        release = ET.parse(metainfo).getroot().find("releases/release").get("version")
        r = run([os.path.join(usr, "bin/korvlib"), "--version"],
                env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        check.equal(r.stdout.strip(), "korvlib " + release,
                    "the installed korvlib runs and is the metainfo's release")
        # The editor's module is found beside the installed program: without a display
        # the editor itself starts and says that no window could be opened.
        quiet = {k: v for k, v in os.environ.items()
                 if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        r = run([os.path.join(usr, "bin/korvlib"), os.path.join(source, "examples/demo")],
                cwd=tmp, env=dict(quiet, ASAN_OPTIONS="detect_leaks=0"))
        check.that(r.returncode == 1 and "no window could be opened" in r.stderr and
                   "cannot start the editor" not in r.stderr,
                   "the installed korvlib loads its editor from lib/korvlib: %r" % r.stderr[-200:])

        # The man page: no warning from groff, and the sections a reader looks for.
        page = run(["gzip", "-dc", os.path.join(usr, "share/man/man1/korvlib.1.gz")]).stdout
        r = run(["groff", "-man", "-ww", "-z", "-Tutf8"], input=page,
                env=dict(os.environ, LC_ALL="C"))
        check.equal((r.returncode, r.stderr), (0, ""), "the man page renders without a warning")
        for word in (".SH OPTIONS", ".SH KEYS", ".SH FILES", ".SH ENVIRONMENT", "Ctrl+F11",
                     "Ctrl+F12", "Ctrl+F5", "Ctrl+F10", "korvlib.conf", "XDG_PICTURES_DIR"):
            check.that(word in page, "the man page has " + word)

        # The icons: the PNGs at their sizes, the SVG on the drawing's 32 x 32 grid.
        sizes = []
        for n in ICON_SIZES:
            pic = harness.read_png(os.path.join(usr, "share/icons/hicolor/%dx%d/apps/korvlib.png"
                                                % (n, n)))
            sizes.append((pic.width, pic.height))
        check.equal(sizes, [(n, n) for n in ICON_SIZES], "the PNG icons have their sizes")
        svg = ET.parse(os.path.join(usr, "share/icons/hicolor/scalable/apps/korvlib.svg"))
        check.equal((svg.getroot().tag, svg.getroot().get("viewBox")),
                    ("{http://www.w3.org/2000/svg}svg", "0 0 32 32"), "the SVG icon")
        big = harness.read_png(os.path.join(usr, "share/icons/hicolor/256x256/apps/korvlib.png"))
        check.equal((big.pixel(120, 36), big.pixel(128, 200)), ((0, 0, 119), (0, 0, 0)),
                    "the icon: the blue title band above the black unit area")

        # The data sets, byte for byte as in the source tree.
        check.that(same_files(os.path.join(usr, "share/korvlib/template"),
                              os.path.join(source, "examples/template"), DATA_FILES),
                   "the template data set is examples/template")
        check.that(same_files(os.path.join(usr, "share/korvlib/demo"),
                              os.path.join(source, "examples/demo"),
                              DATA_FILES + ["err/sample.err"]),
                   "the demo data set is examples/demo")

        # Uninstall: the files it removes are the files the install puts there; every
        # file goes, and the folders of share/korvlib with them.
        uninstall = os.path.join(source, "packaging/uninstall.cmake")
        r = run(["cmake", "-DPREFIX=/usr", "-DSOURCE=" + source, "-DLIST_ONLY=1", "-P",
                 uninstall])
        check.equal(sorted(r.stderr.split()), WANT,
                    "the uninstall's list is what the install lays out")
        r = run(["cmake", "-DPREFIX=/usr", "-DSOURCE=" + source, "-P", uninstall], env=env)
        check.equal(r.returncode, 0, "the uninstall step ends with 0")
        check.equal(files_under(stage), [], "no file is left after the uninstall")
        check.that(not os.path.exists(os.path.join(usr, "share/korvlib")),
                   "share/korvlib is gone")

        # Two prefixes: `make uninstall PREFIX=A` empties A and leaves B whole, without
        # a build folder to read from (as after `make clean`).
        a, b = os.path.join(tmp, "a"), os.path.join(tmp, "b")
        for prefix in (a, b):
            r = run(["cmake", "--install", build, "--prefix", prefix])
            check.equal(r.returncode, 0, "cmake --install --prefix " + prefix)
        r = run(["make", "-s", "-C", source, "uninstall", "PREFIX=" + a, "BUILD=/nonexistent"],
                env={k: v for k, v in os.environ.items() if k != "DESTDIR"})
        check.equal(r.returncode, 0, "make uninstall PREFIX=A ends with 0: " + r.stderr[-300:])
        check.equal(files_under(a), [], "make uninstall PREFIX=A leaves no file in A")
        check.equal(files_under(b), WANT, "and B whole")
        # With DESTDIR: only the staged copy goes.
        r = run(["cmake", "--install", build, "--prefix", "/opt/k"], env=env)
        r = run(["make", "-s", "-C", source, "uninstall", "PREFIX=/opt/k", "DESTDIR=" + stage])
        check.equal((r.returncode, files_under(stage)), (0, []),
                    "make uninstall DESTDIR=... PREFIX=... removes the staged install")

        # The Debian package holds the same files.
        pkg = os.path.join(tmp, "pkg")
        r = run(["cpack", "--config", os.path.join(build, "CPackConfig.cmake"), "-G", "DEB",
                 "-B", pkg])
        debs = [f for f in os.listdir(pkg) if f.endswith(".deb")] if os.path.isdir(pkg) else []
        check.that(r.returncode == 0 and len(debs) == 1,
                   "cpack makes one .deb: %s %s" % (debs, r.stderr.strip()[-200:]))
        if debs:
            deb = os.path.join(pkg, debs[0])
            listing = run(["dpkg-deb", "-c", deb]).stdout.splitlines()
            held = sorted(l.split()[-1][len("./usr/"):] for l in listing
                          if not l.startswith("d"))
            check.equal(held, WANT, "the .deb installs the same files under /usr")
            fields = run(["dpkg-deb", "-f", deb, "Package", "Depends"]).stdout
            check.that("Package: korvlib" in fields and "libsdl2" in fields and
                       "libpng16" in fields, "the package korvlib depends on SDL2 and libpng")
    check.finish()


if __name__ == "__main__":
    harness.run_scenario(main)
