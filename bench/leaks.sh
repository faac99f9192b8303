#!/usr/bin/env bash
# A short windowed run of the development scene under AddressSanitizer with leak detection on:
# offscreen, and on Xvfb when it is installed. Prints LeakSanitizer's summary for each; exit 1
# on any leak outside the GL driver (bench/lsan-gl.supp).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${RINGFALL_LEAKS_BUILD:-$ROOT/build/asan}"
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  if [ "$BUILD" = "$ROOT/build/asan" ]; then (cd "$ROOT" && cmake --preset asan >/dev/null)
  else cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRINGFALL_SANITIZE=ON >/dev/null; fi
fi
cmake --build "$BUILD" -j "$(nproc)" --target ringfall ringfall_keeploaded >&2
WORK="$(mktemp -d /tmp/ringfall-leaks.XXXXXX)"
XVFB_PID=""
cleanup() { if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi; rm -rf "$WORK"; }
trap cleanup EXIT
printf 'frames 30\npress\nframes 150\nquit\n' > "$WORK/play.txt"

status=0
check() {  # check LABEL ENV...: one run; LeakSanitizer reports at exit
  local label="$1"; shift
  env "$@" LD_PRELOAD="$BUILD/bench/libringfall_keeploaded.so" \
    ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0 \
    LSAN_OPTIONS="suppressions=$ROOT/bench/lsan-gl.supp:print_suppressions=1" \
    "$BUILD/ringfall" --scene dev --level 1 --no-vsync --data-dir "$WORK/data" --script "$WORK/play.txt" \
    > "$WORK/$label.log" 2>&1 || true
  if grep -q "ERROR: LeakSanitizer" "$WORK/$label.log"; then
    echo "leaks.sh: $label: $(grep SUMMARY "$WORK/$label.log")"
    grep -A12 -E "^(Direct|Indirect) leak" "$WORK/$label.log" | head -60
    status=1
  else
    echo "leaks.sh: $label: no leaks ($(grep -c '^Suppressions used' "$WORK/$label.log" || true) suppression blocks used)"
  fi
}
check offscreen SDL_VIDEODRIVER=offscreen
if command -v Xvfb >/dev/null; then
  for d in $(seq 150 199); do [ -e "/tmp/.X$d-lock" ] || [ -e "/tmp/.X11-unix/X$d" ] || { DISPLAY_NUM=$d; break; }; done
  Xvfb ":$DISPLAY_NUM" -screen 0 1280x2048x24 -nolisten tcp > "$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$DISPLAY_NUM" ] && break; sleep 0.1; done
  check xvfb DISPLAY=":$DISPLAY_NUM" SDL_VIDEODRIVER=x11
fi
exit $status
