#!/usr/bin/env bash
# Redraws assets/Icons/: a 1080 x 1920 screenshot of the development scene (level 1, the seed
# picks the yellow-on-blue preset, frame 40 catches the ball above the top ring), cut into
# the hicolor sizes by ringfall-icons. Run by hand after the ball or tower art changes; look
# at the result, then commit it. BUILD names another build folder (default build/release).
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="${BUILD:-build/release}"
cmake --build "$BUILD" --target ringfall ringfall-icons
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER=dummy "$BUILD/ringfall" --scene dev --level 1 \
  --seed 5 --size 1080x1920 --frames 40 --data-dir "$scratch/data" --screenshot "$scratch/dev.png" >/dev/null
"$BUILD/tools/icons/ringfall-icons" "$scratch/dev.png" assets/Icons
