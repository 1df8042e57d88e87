#!/bin/sh
# Measures the processor time korvlib uses while the operator does nothing: starts it
# under Xvfb on a copy of the demo data, waits until its main menu is up and settled, then
# reads, across ten idle seconds, the time on a processor of all its threads (the first
# field of /proc/<pid>/task/*/schedstat, in nanoseconds) and how often they were woken
# (their voluntary and involuntary context switches in /proc/<pid>/task/*/status).
#
#   scripts/idle-cpu.sh [KORVLIB [DATA_FOLDER]]    (defaults: build/korvlib, examples/demo)
#
# Prints the share of one core used and the wake-ups a second; exits 1 when the share is
# 0.1 % or more or the program wakes more than 5 times a second.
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
    # korvlib goes before its display does: one that loses the display while it ends
    # does not end at all (it keeps a core busy), and this script would wait for it.
    [ -n "$kpid" ] && kill -KILL "$kpid" 2>/dev/null || true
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
sleep 4  # start-up, the first drawing and the look for the window frame are not idling

cpu_ns() { cat /proc/"$kpid"/task/*/schedstat | awk '{ n += $1 } END { printf "%d", n }'; }
wakeups() {
    cat /proc/"$kpid"/task/*/status |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 } END { printf "%d", n }'
}
c0=$(cpu_ns)
w0=$(wakeups)
sleep "$seconds"
c1=$(cpu_ns)
w1=$(wakeups)
kill -0 "$kpid" 2>/dev/null || { echo "idle-cpu: korvlib ended while idle" >&2; exit 2; }

awk -v c0="$c0" -v c1="$c1" -v w0="$w0" -v w1="$w1" -v s="$seconds" 'BEGIN {
    pct = (c1 - c0) / 1e9 / s * 100
    per_s = (w1 - w0) / s
    printf "idle CPU: %.3f %% of one core over %d s (%.1f ms), %.1f wake-ups a second\n",
           pct, s, (c1 - c0) / 1e6, per_s
    exit (pct >= 0.1 || per_s > 5) ? 1 : 0
}'
