#!/usr/bin/env bash
# Cross-builds the game and its tests for a phone's processor and runs the tests under qemu-user:
#   scripts/cross.sh arm64|armhf [ctest arguments]
# Sets up what it needs first (only what is missing): the foreign architecture, Debian's cross
# compilers, qemu-user and the target's multiarch libraries. Builds into build/cross-<arch>.
set -euo pipefail
cd "$(dirname "$0")/.."

ARCH="${1:-}"
case "$ARCH" in
  arm64) ;;
  armhf) ;;
  *)
    echo "usage: scripts/cross.sh arm64|armhf [ctest arguments]" >&2
    exit 2
    ;;
esac
shift

# The libraries the game links and the GL driver its render tests draw with, for the target.
# They mirror the host's list in setup.sh; the headers-only and architecture-free packages
# (nlohmann-json, glm, fonts) and the host's tools come from there. libstb-dev is per
# architecture although it is mostly headers: its library is built for each.
TARGET_PACKAGES=(
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libopenal-dev libbullet-dev libsqlite3-dev libfreetype-dev libfontconfig-dev
  libfribidi-dev libcurl4-openssl-dev libstb-dev libgtest-dev libgmock-dev
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if ! dpkg --print-foreign-architectures | grep -qx "$ARCH"; then
  echo "cross: adding the $ARCH architecture"
  $SUDO dpkg --add-architecture "$ARCH"
  $SUDO apt-get update -qq
fi

./scripts/setup.sh release >/dev/null
source scripts/packages.sh
install_missing "crossbuild-essential-$ARCH" qemu-user-static "${TARGET_PACKAGES[@]/%/:$ARCH}"

BUILD="build/cross-$ARCH"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$ARCH.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRINGFALL_BENCH=OFF \
  -DRINGFALL_REFERENCE_GAME="$PWD/build/release/ringfall" >/dev/null
cmake --build "$BUILD" -j "$(nproc)"

export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
ctest --test-dir "$BUILD" -j "$(nproc)" --output-on-failure "$@"
