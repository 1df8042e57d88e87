#!/bin/sh
# Measures the processor time korvlib uses while the operator does nothing: starts it
# under Xvfb on a copy of the demo data, waits until its main menu is up, then reads
# utime + stime of /proc/<pid>/stat across ten idle seconds.
#
#   scripts/idle-cpu.sh [KORVLIB [DATA_FOLDER]]    (defaults: build/korvlib, examples/demo)
#
# Prints the share of one core used; exits 1 when it is 2 % or more.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
korvlib=${1:-$here/build/korvlib}
data=${2:-$here/examples/demo}
seconds=10

case "$korvlib" in /*) ;; *) korvlib=$(pwd)/$korvlib ;; esac
[ -x "$korvlib" ] || { echo "idle-cpu: no program at $korvlib (make build first)" >&2; exit 2; }
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null 2>&1 || { echo "idle-cpu: $tool is not installed" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/korv-idle-XXXXXX")
xpid=""
kpid=""
cleanup() {
    [ -n "$kpid" ] && kill "$kpid" 2>/dev/null || true
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

cp -R "$data/." "$work/"

# A display of our own: Xvfb writes the number it chose to the descriptor we give it.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/.display" >/dev/null 2>&1 &
xpid=$!
i=0
while [ ! -s "$work/.display" ]; do
    i=$((i + 1))
    [ $i -gt 100 ] && { echo "idle-cpu: Xvfb did not start" >&2; exit 2; }
    sleep 0.1
done
DISPLAY=:$(cat "$work/.display")
export DISPLAY
unset WAYLAND_DISPLAY || true

(cd "$work" && exec "$korvlib" >"$work/.stdout" 2>"$work/.stderr") &
kpid=$!
if ! xdotool search --sync --onlyvisible --name "KORVANEX LIBRARY EDITOR" >/dev/null 2>&1; then
    echo "idle-cpu: no window" >&2
    exit 2
fi
sleep 3  # start-up and the first drawing are not idling

ticks() { awk '{ print $14 + $15 }' "/proc/$kpid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
sleep "$seconds"
t1=$(ticks)
kill -0 "$kpid" 2>/dev/null || { echo "idle-cpu: korvlib ended while idle" >&2; exit 2; }

awk -v t0="$t0" -v t1="$t1" -v hz="$hz" -v s="$seconds" 'BEGIN {
    pct = (t1 - t0) / hz / s * 100
    printf "idle CPU: %.2f %% of one core over %d s (%d ticks of 1/%d s)\n", pct, s, t1 - t0, hz
    exit pct >= 2 ? 1 : 0
}'
