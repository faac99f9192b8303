#!/usr/bin/env bash
# Lists what the game's library links and what it opens at run time, and fails when a library
# only a Linux desktop has is used outside the desktop backend (engine/backend/sdl/ and
# engine/backend/desktop/, which the Android build replaces; docs/android.md).
#
# usage: platform-deps.sh LIBRARY SOURCE_DIR      (LIBRARY: the built libringfall.so)
#        platform-deps.sh --self-test LIBRARY SOURCE_DIR   a desktop-only use planted outside the backend fails
set -euo pipefail
if [[ "$1" == "--self-test" ]]; then
  tree="$(mktemp -d)"
  trap 'rm -rf "$tree"' EXIT
  for dir in app content game sdk tween engine; do cp -r "$(realpath "$3")/$dir" "$tree/"; done
  "$0" "$2" "$tree" >/dev/null 2>&1 || { echo "platform-deps: self-test: the clean copy was refused" >&2; exit 1; }
  for plant in 'game/Planted.cpp|#include <curl/curl.h>' 'sdk/Planted.cpp|const char* home = getenv("HOME");' \
               'engine/core/Planted.cpp|#include <execinfo.h>'; do
    echo "${plant#*|}" >"$tree/${plant%%|*}"
    if "$0" "$2" "$tree" >/dev/null 2>&1; then
      echo "platform-deps: self-test: '${plant#*|}' in ${plant%%|*} went unnoticed" >&2
      exit 1
    fi
    rm "$tree/${plant%%|*}"
  done
  echo "platform-deps: self-test: each planted desktop-only use fails the check"
  exit 0
fi
library="$1"
source="$(realpath "$2")"
cd "$source"

# soname pattern|where it stands on the phone
KNOWN=(
  "libc.so|phone: the C library (bionic)"
  "libm.so|phone: bionic"
  "libdl.so|phone: bionic"
  "libpthread.so|phone: bionic"
  "ld-linux|phone: the dynamic loader"
  "libstdc++.so|phone: the NDK's libc++, linked statically"
  "libgcc_s.so|phone: the NDK's unwinder (_Unwind_Backtrace), linked statically"
  "libSDL2|phone: SDL2's own libSDL2.so, loaded by its activity"
  "libGLESv2.so|phone: the platform's GLES"
  "libEGL.so|phone: the platform's EGL"
  "libopenal.so|phone: OpenAL Soft, built with the NDK"
  "libBullet|phone: Bullet, built with the NDK"
  "libLinearMath.so|phone: Bullet, built with the NDK"
  "libfreetype.so|phone: FreeType, built with the NDK"
  "libharfbuzz.so|phone: HarfBuzz, built with the NDK"
  "libfribidi.so|phone: FriBidi, built with the NDK"
  "libthai.so|phone: libthai, built with the NDK"
  "libvorbisfile.so|phone: libvorbis, built with the NDK"
  "libvorbis.so|phone: libvorbis, built with the NDK"
  "libogg.so|phone: libogg, built with the NDK"
  "libsqlite3.so|phone: the SQLite amalgamation, built with the NDK"
  "libfontconfig.so|desktop only"
  "libcurl.so|desktop only"
)

# Desktop-only libraries: how a source file uses each (an include or a call).
DESKTOP_USES=(
  "libfontconfig.so|#include <fontconfig/"
  "libcurl.so|#include <curl/"
  "libcurl.so|dlopen("
  "execinfo|#include <execinfo.h>"
  "X11|#include <X11/"
  "D-Bus|#include <dbus/"
  "\$HOME|getenv(\"HOME\")"
)

# file|library|why it may stay for now
ALLOWED=(
  "engine/text/FontLibrary.cpp|libfontconfig.so|the system-font fallback; with the fonts shipped in the assets it moves behind the desktop backend"
)

classify() {
  local soname="$1"
  for entry in "${KNOWN[@]}"; do
    if [[ "$soname" == ${entry%%|*}* ]]; then printf '%s' "${entry#*|}"; return; fi
  done
  printf 'unknown'
}

bad=0
echo "platform-deps: $(basename "$library") links:"
while read -r soname; do
  where="$(classify "$soname")"
  printf '  %-32s %s\n' "$soname" "$where"
  if [[ "$where" == unknown ]]; then
    echo "platform-deps: $soname is not known: say in this script whether the phone has it" >&2
    bad=1
  fi
done < <(readelf -d "$library" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')

echo "platform-deps: opened at run time (dlopen):"
while IFS= read -r hit; do
  echo "  $hit"
done < <(grep -rnF --include='*.cpp' 'dlopen(' app content game sdk tween engine | grep -v '^[^:]*:[0-9]*:[[:space:]]*//' || true)

echo "platform-deps: desktop-only uses outside the desktop backend:"
for use in "${DESKTOP_USES[@]}"; do
  lib="${use%%|*}" pattern="${use#*|}"
  while IFS= read -r hit; do
    file="${hit%%:*}"
    allowed=""
    for entry in "${ALLOWED[@]}"; do
      IFS='|' read -r allowedFile allowedLib why <<<"$entry"
      [[ "$file" == "$allowedFile" && "$lib" == "$allowedLib" ]] && allowed="$why"
    done
    if [[ -n "$allowed" ]]; then
      echo "  $lib in $file (allowed for now: $allowed)"
    else
      echo "  $lib in $hit" >&2
      bad=1
    fi
  done < <(grep -rnF --include='*.cpp' --include='*.h' "$pattern" app content game sdk tween engine \
             --exclude-dir=backend | grep -v '^[^:]*:[0-9]*:[[:space:]]*//' || true)
done

if (( bad )); then
  echo "platform-deps: the game's path to the phone holds a desktop-only dependency (above)" >&2
  exit 1
fi
echo "platform-deps: nothing desktop-only outside the desktop backend but the ${#ALLOWED[@]} allowed above"
