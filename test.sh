#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: unit, Linux and X11 tests, then the unit
# tests again in a sanitizer build.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup
scripts/build build
read -r disp xpid wpid < <(scripts/xserver)
trap 'kill $wpid $xpid 2>/dev/null || true' EXIT
export DISPLAY=$disp
(cd build && ctest --output-on-failure --timeout 600)
scripts/build build-asan -DVELOCITRONE_SANITIZE=ON -DVELOCITRONE_BENCH=OFF
(cd build-asan && ctest --output-on-failure -L unit --timeout 600)
