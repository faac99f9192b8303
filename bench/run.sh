#!/usr/bin/env bash
# Measures the game next to the bare SDL2 + GL ES 3 program of bench/baseline, in its two forms
# (clearing only, and drawing one lit mesh with --lit), and prints one markdown table of figures
# and targets. Every comparison runs the programs side by side, alternating, in one run, so a
# machine busy with other work slows both alike. Builds the release preset first when needed.
#
#   bench/run.sh            the full run (a few minutes)
#   bench/run.sh --quick    fewer repetitions, for checking the script itself
#
# Environment: RINGFALL_BENCH_BUILD (build folder, default build/release), RINGFALL_BENCH_REPS
# (repetitions of each timing, default 5; frame-rate runs use at most 3), RINGFALL_BENCH_KEEP=1
# keeps the work folder with every raw report.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${RINGFALL_BENCH_BUILD:-$ROOT/build/release}"
REPS="${RINGFALL_BENCH_REPS:-5}"
PLAY_FRAMES=600
if [ "${1:-}" = "--quick" ]; then REPS=1; PLAY_FRAMES=200; fi
FPS_REPS=$(( REPS < 3 ? REPS : 3 ))

for tool in cmake strace jq strip Xvfb /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

# --- build -------------------------------------------------------------------------------
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  if [ "$BUILD" = "$ROOT/build/release" ]; then
    (cd "$ROOT" && cmake --preset release >/dev/null)
  else
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
fi
echo "run.sh: building the release targets in $BUILD" >&2
cmake --build "$BUILD" -j "$(nproc)" --target ringfall ringfall_bench ringfall_baseline ringfall_frameprobe ringfall-levels >&2

GAME="$BUILD/ringfall"
BASE="$BUILD/bench/ringfall_baseline"
BENCH="$BUILD/bench/ringfall_bench"
PROBE="$BUILD/bench/libringfall_frameprobe.so"
LEVELS="$BUILD/tools/levels/ringfall-levels"
WORK="$(mktemp -d /tmp/ringfall-bench.XXXXXX)"
XVFB_PID=""
cleanup() {
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  if [ "${RINGFALL_BENCH_KEEP:-0}" = "1" ]; then echo "run.sh: raw reports kept in $WORK" >&2; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
field() { sed -n "s/^$2=//p" "$1"; }
calc() { awk "BEGIN { printf \"$1\", $2 }"; }
verdict() { awk "BEGIN { exit !($1) }" && echo "met" || echo "**missed**"; }

# Steady play needs a level that does not end: a copy of the assets whose first level is
# 3000 breakable rings (the same level the frame benchmark plays).
cp -r "$ROOT/assets" "$WORK/assets"
jq -c '{levelPlatformTypes, levelColorPresets, levels: [{levelPlatformTypeID: 1, levelPlatformsData: [range(3000) | "0000000000"]}]}' \
  "$ROOT/assets/Resources/LevelDatabase.json" > "$WORK/long.json"
mv "$WORK/long.json" "$WORK/assets/Resources/LevelDatabase.json"
# The press comes once the scene has started, as a player's would.
play_script() { printf 'frames 30\npress\nframes %s\nquit\n' "$1" > "$2"; }

# --- 1. frame CPU and heap allocations (Google Benchmark, headless) ---------------------------
echo "run.sh: frame benchmarks" >&2
FILTER="$("$BENCH" --benchmark_list_tests 2>/dev/null | grep -E '^BM_(Dev|Game)Scene' | sed 's/\/.*//' | sort -u | paste -sd'|')"
"$BENCH" --benchmark_filter="^($FILTER)" --benchmark_repetitions="$REPS" --benchmark_format=json \
  > "$WORK/bench.json" 2>"$WORK/bench.err"
# Per repetition: median, p99 and max of its frames; the table gives the median over repetitions.
BENCH_ROWS="$(jq -r '[.benchmarks[] | select(.run_type == "iteration")] | group_by(.run_name)[] |
  [.[0].run_name,
   ([.[].median_ms] | sort | .[length / 2 | floor]), ([.[].p99_ms] | sort | .[length / 2 | floor]),
   ([.[].max_ms] | sort | .[length / 2 | floor]), ([.[]."allocs/frame"] | max), ([.[].rings] | max // 0)] | @tsv' "$WORK/bench.json")"

# --- 2. system calls and database calls per frame in steady play (strace, probe; headless) ---
echo "run.sh: counting calls per frame" >&2
SHORT=300; LONG=1500
for n in $SHORT $LONG; do
  play_script "$n" "$WORK/calls$n.txt"
  # A fresh data folder each, so both runs start from the same saved state.
  mkdir -p "$WORK/data-calls$n"
  strace -f -qq -y -o "$WORK/strace$n.txt" -E LD_PRELOAD="$PROBE" -E RINGFALL_PROBE_OUT="$WORK/probe-calls$n.txt" \
    "$GAME" --headless --scene dev --level 1 --assets "$WORK/assets" --data-dir "$WORK/data-calls$n" \
    --script "$WORK/calls$n.txt" > /dev/null 2>&1
done
# A file call: a syscall naming a path, or one on a descriptor that is a regular file (strace -y
# prints <path>); terminals, pipes, sockets, /dev and /proc are not files.
count_calls() {
  awk '
    { line = $0; sub(/^[0-9]+ +/, "", line)
      if (line ~ /^(\+\+\+|---)/ || line ~ /resumed>/) next
      all++
      name = line; sub(/\(.*/, "", name)
      if (name ~ /^(open|openat|openat2|creat|stat|lstat|newfstatat|statx|access|faccessat|faccessat2|unlink|unlinkat|rename|renameat|renameat2|mkdir|mkdirat|rmdir|readlink|readlinkat|truncate|chmod|fchmodat|chown|utimensat|execve|statfs)$/) { file++; next }
      if (match(line, /^[a-z0-9_]+\([0-9]+<[^>]*>/)) {
        path = substr(line, RSTART, RLENGTH); sub(/^[^<]*</, "", path); sub(/>$/, "", path)
        if (path ~ /^\// && path !~ /^\/(dev|proc|sys)\//) file++
      }
    }
    END { printf "%d %d\n", all, file }' "$1"
}
read -r ALL_SHORT FILE_SHORT < <(count_calls "$WORK/strace$SHORT.txt")
read -r ALL_LONG FILE_LONG < <(count_calls "$WORK/strace$LONG.txt")
SPAN=$(( LONG - SHORT ))
SYSCALLS_PER_FRAME="$(calc '%.3f' "($ALL_LONG - $ALL_SHORT) / $SPAN")"
FILE_PER_FRAME="$(calc '%.3f' "($FILE_LONG - $FILE_SHORT) / $SPAN")"
DB_SHORT="$(field "$WORK/probe-calls$SHORT.txt" sqlite_calls)"
DB_LONG="$(field "$WORK/probe-calls$LONG.txt" sqlite_calls)"
DB_PER_FRAME="$(calc '%.3f' "($DB_LONG - $DB_SHORT) / $SPAN")"

# --- 3. start-up and peak memory against the baseline (offscreen window) ----------------------
# An offscreen (pbuffer) swap presents nothing, and the driver then queues frame after frame
# unrasterized (the game's RSS climbs past 500 MiB that way); the probe finishes each frame
# before its swap, as presenting to a display does.
echo "run.sh: start-up and memory" >&2
play_script 300 "$WORK/startup.txt"
mkdir -p "$WORK/data-startup"
launch() {  # launch REPORT RSSFILE PROGRAM ARGS...: the probe's clock starts just before exec
  local report="$1" rss="$2"; shift 2
  RINGFALL_BENCH_T0_NS="$(date +%s%N)" /usr/bin/time -f '%M' -o "$rss" \
    env SDL_VIDEODRIVER=offscreen RINGFALL_PROBE_FINISH=1 LD_PRELOAD="$PROBE" RINGFALL_PROBE_OUT="$report" \
    "$@" > /dev/null 2>&1
}
run_game_startup() {
  launch "$1" "$2" "$GAME" --scene dev --level 1 --no-vsync --data-dir "$WORK/data-startup" --script "$WORK/startup.txt"
}
run_base_startup() { launch "$1" "$2" "$BASE" --no-vsync --frames 330; }
# The menu a player first meets (the Game scene), against the lit-mesh program's first frame.
run_menu_startup() { launch "$1" "$2" "$GAME" --scene Game --frames 3 --no-vsync --data-dir "$WORK/data-startup"; }
run_lit_startup() { launch "$1" "$2" "$BASE" --lit --no-vsync --frames 3; }
# One unmeasured run of each first: the shader cache and the page cache start warm for both.
run_game_startup "$WORK/warm-game.txt" "$WORK/warm-game.rss"
run_base_startup "$WORK/warm-base.txt" "$WORK/warm-base.rss"
run_menu_startup "$WORK/warm-menu.txt" "$WORK/warm-menu.rss"
run_lit_startup "$WORK/warm-lit.txt" "$WORK/warm-lit.rss"
for i in $(seq "$REPS"); do
  run_base_startup "$WORK/start-base$i.txt" "$WORK/start-base$i.rss"
  run_game_startup "$WORK/start-game$i.txt" "$WORK/start-game$i.rss"
  # The same start with SDL's dummy audio driver: what probing for a sound card costs here.
  SDL_AUDIODRIVER=dummy run_game_startup "$WORK/start-quiet$i.txt" "$WORK/start-quiet$i.rss"
  run_lit_startup "$WORK/start-lit$i.txt" "$WORK/start-lit$i.rss"
  run_menu_startup "$WORK/start-menu$i.txt" "$WORK/start-menu$i.rss"
done
# The first scene loads at the end of the first frame, which shows nothing: the game's first
# presented frame after anything was drawn is the first that shows the scene (its second swap
# where the empty frame is presented too). The baseline's first frame is its whole content.
START_GAME="$(for i in $(seq "$REPS"); do field "$WORK/start-game$i.txt" first_drawn_swap_s; done | median)"
START_BASE="$(for i in $(seq "$REPS"); do field "$WORK/start-base$i.txt" swap1_s; done | median)"
START_QUIET="$(for i in $(seq "$REPS"); do field "$WORK/start-quiet$i.txt" first_drawn_swap_s; done | median)"
START_MENU="$(for i in $(seq "$REPS"); do field "$WORK/start-menu$i.txt" first_drawn_swap_s; done | median)"
START_LIT="$(for i in $(seq "$REPS"); do field "$WORK/start-lit$i.txt" swap1_s; done | median)"
MENU_RATIO="$(calc '%.2f' "$START_MENU / $START_LIT")"
RSS_GAME="$(cat "$WORK"/start-game[0-9]*.rss | median)"
RSS_BASE="$(cat "$WORK"/start-base[0-9]*.rss | median)"
START_RATIO="$(calc '%.2f' "$START_GAME / $START_BASE")"
RSS_RATIO="$(calc '%.2f' "$RSS_GAME / $RSS_BASE")"

# --- 4. frames per second in the window, game against baseline ------------------------------
echo "run.sh: frame rates" >&2
for d in $(seq 90 140); do
  if [ ! -e "/tmp/.X$d-lock" ] && [ ! -e "/tmp/.X11-unix/X$d" ]; then DISPLAY_NUM=$d; break; fi
done
Xvfb ":$DISPLAY_NUM" -screen 0 1280x2048x24 -nolisten tcp > "$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$DISPLAY_NUM" ] && break; sleep 0.1; done
play_script "$PLAY_FRAMES" "$WORK/fps.txt"
mkdir -p "$WORK/data-fps"
# MODE xvfb: a real swap to an X server. MODE offscreen: EGL pbuffers present nothing, so the
# probe finishes each frame (glFinish) before its swap, or no frame would ever be rasterized.
fps_env() {
  if [ "$1" = xvfb ]; then echo "DISPLAY=:$DISPLAY_NUM SDL_VIDEODRIVER=x11"; else echo "SDL_VIDEODRIVER=offscreen RINGFALL_PROBE_FINISH=1"; fi
}
declare -A FPS
for mode in xvfb offscreen; do
  for size in 540x960 1080x1920; do
    for i in $(seq "$FPS_REPS"); do
      for lit in "" --lit; do
        # shellcheck disable=SC2046
        env $(fps_env $mode) LD_PRELOAD="$PROBE" RINGFALL_PROBE_OUT="$WORK/fps-base$lit-$mode-$size-$i.txt" \
          "$BASE" $lit --no-vsync --size "$size" --frames "$PLAY_FRAMES" > /dev/null 2>&1
      done
      # shellcheck disable=SC2046
      env $(fps_env $mode) LD_PRELOAD="$PROBE" RINGFALL_PROBE_OUT="$WORK/fps-game-$mode-$size-$i.txt" \
        RINGFALL_PROBE_WARMUP=90 "$GAME" --scene dev --level 1 --assets "$WORK/assets" --data-dir "$WORK/data-fps" \
        --no-vsync --size "$size" --script "$WORK/fps.txt" > /dev/null 2>&1
    done
    for who in base base--lit game; do
      FPS[$mode-$size-$who]="$(for i in $(seq "$FPS_REPS"); do field "$WORK/fps-$who-$mode-$size-$i.txt" fps; done | median)"
      FPS[$mode-$size-$who-cpu]="$(for i in $(seq "$FPS_REPS"); do field "$WORK/fps-$who-$mode-$size-$i.txt" cpu_ms_per_frame; done | median)"
    done
    FPS[$mode-$size-draws]="$(field "$WORK/fps-game-$mode-$size-1.txt" draws_per_frame)"
    FPS[$mode-$size-tris]="$(field "$WORK/fps-game-$mode-$size-1.txt" triangles_per_frame)"
  done
done

# --- 5. overdraw: fragments that pass the depth test, per pixel (Mesa's gallium HUD) ---------
# The HUD's "samples-passed" query dumps one value a frame (every fragment written, the UI's
# included); divided by the pixels it is how many times each pixel was shaded. Gallium only.
echo "run.sh: overdraw" >&2
hud() {  # hud NAME PROGRAM ARGS...: median samples passed per frame, after the first values
  local dir="$WORK/hud-$1"; shift
  mkdir -p "$dir"
  env DISPLAY=":$DISPLAY_NUM" SDL_VIDEODRIVER=x11 GALLIUM_HUD_VISIBLE=false GALLIUM_HUD=samples-passed \
    GALLIUM_HUD_DUMP_DIR="$dir" "$@" > /dev/null 2>&1 || true
  # The HUD writes a value about every half second: the runs last long enough for several.
  if [ "$(wc -l < "$dir/samples_passed" 2>/dev/null || echo 0)" -ge 3 ]; then tail -n +3 "$dir/samples_passed" | median; else echo nan; fi
}
PIXELS=$((540 * 960))
OVERDRAW_GAME="$(hud game "$GAME" --scene dev --level 1 --assets "$WORK/assets" --data-dir "$WORK/data-fps" --no-vsync --script "$WORK/fps.txt")"
OVERDRAW_MENU="$(hud menu "$GAME" --scene Game --frames 1500 --no-vsync --data-dir "$WORK/data-fps")"
OVERDRAW_LIT="$(hud lit "$BASE" --lit --no-vsync --frames 1500)"

# --- 6. the level validator on a long clear tower ----------------------------------------
echo "run.sh: validator" >&2
jq -c '{levelPlatformTypes, levelColorPresets, levels: [{levelPlatformTypeID: 1, levelPlatformsData: [range(20000) | "0000000000"]}]}' \
  "$ROOT/assets/Resources/LevelDatabase.json" > "$WORK/tall.json"
for i in $(seq "$REPS"); do
  /usr/bin/time -f '%e %M' -o "$WORK/validate$i.time" "$LEVELS" validate "$WORK/tall.json" > "$WORK/validate$i.txt" 2>&1 || true
done
VALIDATE_SEC="$(for i in $(seq "$REPS"); do cut -d' ' -f1 "$WORK/validate$i.time"; done | median)"
VALIDATE_MB="$(for i in $(seq "$REPS"); do cut -d' ' -f2 "$WORK/validate$i.time"; done | median | awk '{ printf "%.1f", $1 / 1024 }')"
VALIDATE_LINE="$(tail -1 "$WORK/validate1.txt")"

# --- 7. installed size -------------------------------------------------------------------
# The game is a thin program around libringfall.so (as a phone loads libmain.so): both count.
strip -o "$WORK/ringfall.stripped" "$GAME"
BIN_BYTES="$(stat -c %s "$WORK/ringfall.stripped")"
for lib in "$BUILD"/libringfall.so; do
  [ -f "$lib" ] || continue
  strip -o "$WORK/lib.stripped" "$lib"
  BIN_BYTES=$(( BIN_BYTES + $(stat -c %s "$WORK/lib.stripped") ))
done
ASSET_BYTES="$(du -sb "$ROOT/assets" | cut -f1)"
SIZE_MB="$(calc '%.2f' "($BIN_BYTES + $ASSET_BYTES) / 1e6")"

# --- the table ---------------------------------------------------------------------------
FRAME_MS=8.333
echo
echo "Ringfall benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) CPUs, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1), $REPS repetitions (frame rates $FPS_REPS), medians"
echo
echo "| figure | measured | target | |"
echo "|---|---|---|---|"
while IFS=$'\t' read -r name med p99 max allocs rings; do
  [ -n "$name" ] || continue
  short="${name%%/*}"
  echo "| frame CPU, \`$short\` (headless, $rings rings smashed in the run): median / p99 / max | $(calc '%.3f / %.3f / %.3f ms' "$med, $p99, $max") = $(calc '%.1f %% / %.1f %% / %.1f %%' "100 * $med / $FRAME_MS, 100 * $p99 / $FRAME_MS, 100 * $max / $FRAME_MS") of 8.33 ms | p99 ≤ 1.5 % | $(verdict "100 * $p99 / $FRAME_MS <= 1.5") |"
  echo "| heap allocations per frame, \`$short\`, after warm-up | $allocs | 0 | $(verdict "$allocs == 0") |"
done <<< "$BENCH_ROWS"
echo "| file calls per frame, steady play (strace, frames $SHORT→$LONG) | $FILE_PER_FRAME (all system calls: $SYSCALLS_PER_FRAME) | 0 | $(verdict "$FILE_PER_FRAME == 0") |"
echo "| database (SQLite) calls per frame, steady play | $DB_PER_FRAME ($DB_SHORT and $DB_LONG calls in the two whole runs: opening, loading and saving) | 0 | $(verdict "$DB_PER_FRAME == 0") |"
echo "| process start → first interactive frame (offscreen) | game $(calc '%.0f' "1000 * $START_GAME") ms, baseline $(calc '%.0f' "1000 * $START_BASE") ms: **${START_RATIO}×** | ≤ 1.3× | $(verdict "$START_RATIO <= 1.3") |"
echo "| the same start with \`SDL_AUDIODRIVER=dummy\` (no sound-card probing) | game $(calc '%.0f' "1000 * $START_QUIET") ms: $(calc '%.2f' "$START_QUIET / $START_BASE")× | (diagnostic) | |"
echo "| process start → first interactive frame of the menu (\`--scene Game\`, offscreen) against the lit-mesh program's first frame | menu $(calc '%.0f' "1000 * $START_MENU") ms, lit mesh $(calc '%.0f' "1000 * $START_LIT") ms: **${MENU_RATIO}×** | ≤ 1.5× | $(verdict "$MENU_RATIO <= 1.5") |"
echo "| peak memory, max RSS (offscreen, 330 frames) | game $(calc '%.1f' "$RSS_GAME / 1024") MiB, baseline $(calc '%.1f' "$RSS_BASE / 1024") MiB: **${RSS_RATIO}×** | ≤ 1.5× | $(verdict "$RSS_RATIO <= 1.5") |"
for mode in xvfb offscreen; do
  for size in 540x960 1080x1920; do
    g="${FPS[$mode-$size-game]}"; b="${FPS[$mode-$size-base]}"; l="${FPS[$mode-$size-base--lit]}"
    share="$(calc '%.1f' "100 * $g / $b")"; shareLit="$(calc '%.1f' "100 * $g / $l")"
    label="$([ "$mode" = xvfb ] && echo "Xvfb" || echo "offscreen, each frame finished")"
    # The targets are the window's: an offscreen pbuffer presents nothing, so there the baseline
    # only clears (thousands of frames a second) and the shares say little about play.
    if [ "$size" = 540x960 ] && [ "$mode" = xvfb ]; then
      target="≥ 30 % of clearing, ≥ 40 % of the lit mesh"; result="$(verdict "$share >= 30 && $shareLit >= 40")"
    elif [ "$mode" = xvfb ]; then target="(reported)"; result=""
    else target="(diagnostic)"; result=""; fi
    echo "| frames per second while holding, ${size/x/ × } ($label; ${FPS[$mode-$size-draws]} draws, ${FPS[$mode-$size-tris]} triangles a frame) | game $(calc '%.0f' "$g"), clearing $(calc '%.0f' "$b"), lit mesh $(calc '%.0f' "$l"): **$share %** and **$shareLit %** | $target | $result |"
  done
done
for size in 540x960 1080x1920; do
  gc="${FPS[xvfb-$size-game-cpu]}"; lc="${FPS[xvfb-$size-base--lit-cpu]}"; bc="${FPS[xvfb-$size-base-cpu]}"
  cpuRatio="$(calc '%.1f' "$gc / $lc")"
  if [ "$size" = 540x960 ]; then target="≤ 5× the lit mesh"; result="$(verdict "$cpuRatio <= 5")"; else target="(reported)"; result=""; fi
  echo "| CPU per frame, every thread, while holding, ${size/x/ × } (Xvfb) | game $(calc '%.1f' "$gc") ms, lit mesh $(calc '%.1f' "$lc") ms, clearing $(calc '%.1f' "$bc") ms: **${cpuRatio}×** the lit mesh | $target | $result |"
done
echo "| overdraw: fragments written per pixel a frame, 540 × 960 (gallium HUD \`samples-passed\`, UI included) | game holding $(calc '%.2f' "$OVERDRAW_GAME / $PIXELS"), menu $(calc '%.2f' "$OVERDRAW_MENU / $PIXELS"), lit mesh $(calc '%.2f' "$OVERDRAW_LIT / $PIXELS") | (reported) | |"
echo "| level validator, 20 000 clear rings: time, peak memory | $VALIDATE_SEC s, $VALIDATE_MB MB (\"$VALIDATE_LINE\") | < 2 s, < 100 MB | $(verdict "$VALIDATE_SEC < 2 && $VALIDATE_MB < 100") |"
echo "| installed size: stripped \`ringfall\` and \`libringfall.so\` + \`assets/\` | $(calc '%.2f' "$BIN_BYTES / 1e6") + $(calc '%.2f' "$ASSET_BYTES / 1e6") = **$SIZE_MB MB** | ≤ 10 MB | $(verdict "$SIZE_MB <= 10") |"
