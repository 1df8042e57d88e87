#!/bin/sh
# Installs the Debian packages that one kind of work needs, and only those that are
# missing (quick when everything is there). Uses sudo when not root.
#
#   scripts/setup-deps.sh run           building and running korvlib
#   scripts/setup-deps.sh walkthrough   run, and the virtual display of the walkthrough
#   scripts/setup-deps.sh test          everything the tests, the fuzzers and the
#                                       benchmarks need (the default)
#   scripts/setup-deps.sh kicad         KiCad, whose pcbnew module `make test-kicad` runs
#                                       (large: kept out of the test set)
#   scripts/setup-deps.sh --print SET   only print the packages of SET
set -eu

# Building needs a C++20 compiler, CMake and the four libraries (cairo for the catalogue,
# with the font it draws in); nothing else runs.
RUN="g++ make cmake pkg-config libsdl2-dev libpng-dev libcups2-dev libcairo2-dev fonts-dejavu-core"
# The walkthrough of `make run` without a display drives the program on Xvfb.
WALKTHROUGH="$RUN xvfb xauth xdotool x11-utils python3"
# The tests: the sanitizers' runtimes and clang for the fuzzers, the test and benchmark
# libraries, a print server and a PDF printer (cups-pdf) for the printer tests, a window
# manager for the window tests, the validators of the desktop entry and the metainfo,
# groff for the man page, dpkg-dev for the package, the three shells whose completion is
# tested, git for the textconv test, the clang-format whose output the format test
# expects, poppler and qpdf that read the catalogue's PDF back, chromium with its
# webdriver for the catalogue's web page, and a session bus, its monitor and gdbus for the
# desktop notification test.
TEST="$WALKTHROUGH build-essential clang libclang-rt-14-dev clang-format-14 libgtest-dev
libgmock-dev
googletest libbenchmark-dev cups-daemon cups-client cups-bsd printer-driver-cups-pdf openbox
desktop-file-utils appstream groff-base dpkg-dev bash-completion zsh fish git poppler-utils qpdf
chromium chromium-driver python3-selenium dbus-daemon dbus-bin libglib2.0-bin"
# The checks against KiCad itself: its pcbnew Python module loads the exported footprints
# and wrote the footprints the import is tested on.
KICAD="kicad kicad-footprints python3"

set_of() {
    case "$1" in
        run) echo "$RUN" ;;
        walkthrough) echo "$WALKTHROUGH" ;;
        test) echo "$TEST" ;;
        kicad) echo "$KICAD" ;;
        *)
            echo "setup-deps: unknown set '$1' (run, walkthrough, test or kicad)" >&2
            exit 2
            ;;
    esac
}

if [ "${1:-}" = "--print" ]; then
    # shellcheck disable=SC2046  # one package a line
    printf '%s\n' $(set_of "${2:-test}")
    exit 0
fi
PACKAGES=$(set_of "${1:-test}")

missing=""
for p in $PACKAGES; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    case "$status" in
        "install ok installed") ;;
        *) missing="$missing $p" ;;
    esac
done

if [ -z "$missing" ]; then
    exit 0
fi

echo "setup-deps: installing$missing"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
else
    echo "setup-deps: need root (or sudo) to install:$missing" >&2
    exit 1
fi

$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
# shellcheck disable=SC2086  # the list is meant to split into words
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
