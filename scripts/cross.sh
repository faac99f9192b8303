#!/usr/bin/env bash
# Cross-builds the game and its tests for a phone's processor and runs the tests under qemu-user:
#   scripts/cross.sh arm64|armhf [ctest arguments]
# Sets up what it needs first (only what is missing): the foreign architecture, Debian's cross
# compilers, qemu-user and the target's multiarch libraries. Builds into build/cross-<arch>.
#   scripts/cross.sh clang [ctest arguments]
# builds and tests natively with clang, the phone's compiler (the clang preset, build/clang).
set -euo pipefail
cd "$(dirname "$0")/.."

ARCH="${1:-}"
case "$ARCH" in
  arm64) ;;
  armhf) ;;
  clang)
    shift
    ./scripts/setup.sh clang
    export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
    export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
    exec ctest --preset clang -j "$(nproc)" "$@"
    ;;
  *)
    echo "usage: scripts/cross.sh arm64|armhf|clang [ctest arguments]" >&2
    exit 2
    ;;
esac
shift

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if ! dpkg --print-foreign-architectures | grep -qx "$ARCH"; then
  echo "cross: adding the $ARCH architecture"
  $SUDO dpkg --add-architecture "$ARCH"
  $SUDO apt-get update -qq
fi

# The host's packages first (the native build is what the cross-built runs are compared with).
./scripts/setup.sh release >/dev/null

# The target's libraries are the host's, read from setup.sh's list: every library package that
# is built per architecture (libstb-dev too, although it is mostly headers), for the target.
# Architecture-free ones (nlohmann-json, glm, fonts) and the host's tools serve both as they are.
mapfile -t HOST_PACKAGES < <(sed -n '/^PACKAGES=(/,/^)/p' scripts/setup.sh | sed '1d;$d' | tr -s ' ' '\n' | grep -v '^$')
TARGET_PACKAGES=()
for p in "${HOST_PACKAGES[@]}"; do
  case "$p" in
    libclang-rt-dev | libbenchmark-dev) continue ;;  # the host compiler's runtime; benchmarks stay native
    lib*) ;;
    *) continue ;;
  esac
  [ "$(dpkg-query -W -f='${Architecture}' "$p" 2>/dev/null)" = all ] && continue
  TARGET_PACKAGES+=("$p:$ARCH")
done
source scripts/packages.sh
install_missing "crossbuild-essential-$ARCH" qemu-user-static "${TARGET_PACKAGES[@]}"

BUILD="build/cross-$ARCH"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$ARCH.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRINGFALL_BENCH=OFF \
  -DRINGFALL_REFERENCE_GAME="$PWD/build/release/ringfall" >/dev/null
cmake --build "$BUILD" -j "$(nproc)"

export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
ctest --test-dir "$BUILD" -j "$(nproc)" --output-on-failure "$@"
