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
  libstb-dev libglm-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-noto-core fonts-wqy-microhei
  xvfb xauth sqlite3 sox strace time jq binutils
  desktop-file-utils appstream dpkg-dev
  clang libclang-rt-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake --preset "$PRESET" >/dev/null
cmake --build --preset "$PRESET" -j "$(nproc)"
