#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build/fuzz and runs each for SECONDS (default 3).
# New inputs collect in build/fuzz/corpus/<target> (seeded from fuzz/corpus/<target>); a crash
# leaves its input in build/fuzz/artifacts/ and fails the run. Prints each target's executions
# per second. Extra arguments go to every fuzzer (e.g. -jobs=4 -workers=4). RINGFALL_FUZZ_BUILD names
# another build folder (several people measuring on one machine).
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_EACH="${1:-3}"
shift || true
BUILD="${RINGFALL_FUZZ_BUILD:-build/fuzz}"
TARGETS=(level_database project_settings string_table player_prefs script_parser sound)

command -v clang++ >/dev/null || { echo "fuzz: clang++ is missing (scripts/setup.sh installs it)" >&2; exit 1; }
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DRINGFALL_FUZZ=ON -DRINGFALL_TESTS=OFF -DRINGFALL_BENCH=OFF >/dev/null
fi
cmake --build "$BUILD" --target fuzzers -j "$(nproc)" >"$BUILD/fuzz-build.log" 2>&1 ||
  { tail -n 40 "$BUILD/fuzz-build.log" >&2; exit 1; }

mkdir -p "$BUILD/artifacts"
failed=0
for t in "${TARGETS[@]}"; do
  mkdir -p "$BUILD/corpus/$t"
  log="$BUILD/fuzz_$t.log"
  # Inputs stay small: every real file of these kinds is a few kilobytes at most.
  if "$BUILD/fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$BUILD/artifacts/$t-" "$@" \
      "$BUILD/corpus/$t" "fuzz/corpus/$t" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    secs=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
    printf 'fuzz %-17s %9s runs  %6s exec/s  ok\n' "$t" "${runs:-?}" "${secs:-?}"
  else
    echo "fuzz $t: FAILED (input in $BUILD/artifacts/, log $log)" >&2
    grep -m 20 -E "ERROR|SUMMARY|runtime error|^    #[0-9]" "$log" >&2 || tail -n 30 "$log" >&2
    failed=1
  fi
done
exit "$failed"
