#!/bin/sh
# Installs the Debian packages that building, testing and the walkthrough need, and only
# those that are missing (quick when everything is there). Uses sudo when not root.
set -eu

PACKAGES="build-essential cmake pkg-config g++ clang libclang-rt-14-dev
libsdl2-dev libpng-dev libcups2-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
xvfb xauth xdotool x11-utils cups-daemon cups-client cups-bsd python3"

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
