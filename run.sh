#!/usr/bin/env bash
# Sets up, builds and starts Velocitrone. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup
# Only what it starts: the program and the files it delivers (icons, manual); ./test.sh builds
# the tests and benchmarks.
scripts/build build --target velocitrone delivered_files
if [ -z "${DISPLAY:-}" ]; then
    read -r disp xpid wpid < <(scripts/xserver)
    echo "run.sh: no DISPLAY; started a private Xvfb on $disp for Velocitrone"
    trap 'kill $wpid $xpid 2>/dev/null || true' EXIT
    export DISPLAY=$disp
fi
build/velocitrone "$@"
