#!/usr/bin/env bash
# Sets Ringfall up (packages, build) and runs every test. Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh release
# Render tests draw offscreen through EGL, so no display is needed.
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# The loaders under libFuzzer for a few seconds each (clang build in build/fuzz), then every test.
./fuzz/run-short.sh
ctest --preset release -j "$(nproc)" "$@"
