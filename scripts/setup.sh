#!/usr/bin/env bash
# Installs the Debian packages Ringfall needs (only those missing), then configures and
# builds the chosen preset. Safe to run again: with nothing missing it goes straight to the build.
set -euo pipefail
cd "$(dirname "$0")/.."

PRESET="${1:-release}"

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0 mesa-utils
  libopenal-dev libbullet-dev libsqlite3-dev nlohmann-json3-dev
  libfreetype-dev libfontconfig-dev libfribidi-dev libharfbuzz-dev libthai-dev libcurl4-openssl-dev
  libstb-dev libglm-dev libgtest-dev libgmock-dev libbenchmark-dev libvorbis-dev
  fonts-dejavu-core fonts-noto-core fonts-wqy-microhei
  xvfb xauth sqlite3 sox strace time jq binutils
  desktop-file-utils appstream dpkg-dev
  clang libclang-rt-dev
)
# The arm64 and armhf builds (scripts/cross.sh) install their cross compilers, qemu-user and the
# target's libraries themselves.

source scripts/packages.sh
install_missing "${PACKAGES[@]}"

# RINGFALL_WERROR=ON (as CI sets it) turns every compiler warning into an error.
cmake --preset "$PRESET" -DCMAKE_COMPILE_WARNING_AS_ERROR="${RINGFALL_WERROR:-OFF}" >/dev/null
cmake --build --preset "$PRESET" -j "$(nproc)"
