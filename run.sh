#!/usr/bin/env bash
# Sets up, builds and starts Velocitrone. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup
# Only what it starts: the program, the files it delivers (icons, manual, the process database
# and links.ini in build/data/) and the speed-test server; ./test.sh builds the
# tests and benchmarks.
scripts/build build --target velocitrone delivered_files speed_test_server
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    read -r disp xpid wpid < <(scripts/xserver)
    echo "run.sh: no DISPLAY; started a private Xvfb on $disp for Velocitrone."
    echo "run.sh: see it with: DISPLAY=$disp import -window root shot.png (a screenshot);"
    echo "run.sh: Ctrl+C here ends Velocitrone and the Xvfb."
    trap 'kill $wpid $xpid 2>/dev/null || true' EXIT
    export DISPLAY=$disp
fi
build/velocitrone "$@"
