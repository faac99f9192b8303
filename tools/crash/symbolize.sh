#!/usr/bin/env bash
# Turns the frames of a crash report ("#3 libringfall.so+0x4d2a1", as crash-report.txt and the
# crash_report event's backtrace hold them) into function names and source lines, with
# addr2line over the build that made the binaries (built with -g, not stripped).
#
# usage: tools/crash/symbolize.sh REPORT [BUILD_DIR]     (BUILD_DIR: build/release)
#        ... | tools/crash/symbolize.sh - [BUILD_DIR]
# Frames in modules the build did not make (the C library, SDL) keep their module+offset.
# ADDR2LINE names another addr2line (a cross build's, for a phone's report).
set -euo pipefail
report="${1:?usage: symbolize.sh REPORT [BUILD_DIR]}"
build="${2:-build/release}"
addr2line="${ADDR2LINE:-addr2line}"
command -v "$addr2line" >/dev/null || { echo "symbolize: $addr2line is missing (binutils)" >&2; exit 1; }
[[ -d "$build" ]] || { echo "symbolize: no build folder $build" >&2; exit 1; }

declare -A found=()
module_file() {
  local name="$1"
  if [[ -z "${found[$name]+set}" ]]; then
    found[$name]="$(find "$build" -name "$name" -type f -not -path '*/CMakeFiles/*' 2>/dev/null | head -n 1)"
  fi
  printf '%s' "${found[$name]}"
}

frame_pattern='^(#[0-9]+) ([^ /+]+)\+(0x[0-9a-f]+)$'
while IFS= read -r line || [[ -n "$line" ]]; do
  if [[ ! "$line" =~ $frame_pattern ]]; then
    printf '%s\n' "$line"
    continue
  fi
  number="${BASH_REMATCH[1]}" module="${BASH_REMATCH[2]}" offset="${BASH_REMATCH[3]}"
  file="$(module_file "$module")"
  if [[ -z "$file" ]]; then
    printf '%s %s+%s\n' "$number" "$module" "$offset"
    continue
  fi
  # -i: a frame inside inlined calls gives each, innermost first, pairs of function and place.
  mapfile -t answer < <("$addr2line" -C -f -i -e "$file" "$offset")
  first=1
  for ((i = 0; i + 1 < ${#answer[@]}; i += 2)); do
    where="${answer[i + 1]}"
    if (( first )); then
      printf '%s %s at %s (%s+%s)\n' "$number" "${answer[i]}" "$where" "$module" "$offset"
      first=0
    else
      printf '%s   inlined in %s at %s\n' "${number//?/ }" "${answer[i]}" "$where"
    fi
  done
done < <(if [[ "$report" == "-" ]]; then cat; else cat "$report"; fi)
