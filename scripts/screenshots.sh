#!/usr/bin/env bash
# Takes the same set of screenshots of every screen with a given build, so that two builds
# can be compared pixel for pixel:
#   scripts/screenshots.sh BINARY OUTDIR          take them
#   scripts/screenshots.sh --compare DIR1 DIR2    list the files that differ (exit 1 if any)
# Each scene runs from a fresh data folder with a fixed seed on the offscreen driver, so the
# same build writes the same bytes every time. The win screens use a copy of the assets whose
# first level is 30 clear rings, so one hold wins it at once. The run plays level 3, where a
# hold ends on a dark segment (level 1 teaches: a held ball gets through it).
set -euo pipefail

if [ "${1:-}" = "--compare" ]; then
  [ $# -eq 3 ] || { echo "usage: $0 --compare DIR1 DIR2" >&2; exit 2; }
  status=0
  shopt -s nullglob
  for f in "$2"/*.png; do
    name=$(basename "$f")
    if [ ! -f "$3/$name" ]; then echo "missing in $3: $name"; status=1
    elif ! cmp -s "$f" "$3/$name"; then echo "differs: $name"; status=1; fi
  done
  for f in "$3"/*.png; do [ -f "$2/$(basename "$f")" ] || { echo "missing in $2: $(basename "$f")"; status=1; }; done
  [ $status -eq 0 ] && echo "screenshots: all $(ls "$2"/*.png | wc -l) the same"
  exit $status
fi

[ $# -eq 2 ] || { echo "usage: $0 BINARY OUTDIR | --compare DIR1 DIR2" >&2; exit 2; }
BIN=$(realpath "$1")
OUT=$(realpath -m "$2")
ROOT=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# The game library beside the program, not the one its build tree names: a copied build
# compares as the build it was.
export LD_LIBRARY_PATH="$(dirname "$BIN")${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"

cp -r "$ROOT/assets" "$WORK/easy-assets"
jq '.levels[0].levelPlatformsData |= (.[0:30] | map("00000000"))' "$ROOT/assets/Resources/LevelDatabase.json" \
  > "$WORK/easy-assets/Resources/LevelDatabase.json"

# run NAME [ringfall options...] < script: plays the script; "shot NAME" lines become screenshots.
run() {
  local name=$1; shift
  sed "s|^shot \(.*\)|screenshot $OUT/\1.png|" > "$WORK/$name.script"
  echo quit >> "$WORK/$name.script"
  # The shipped assets unless the scene names others (a later --assets wins).
  if ! timeout 300 "$BIN" --seed 1 --assets "$ROOT/assets" --data-dir "$WORK/data-$name" \
      --script "$WORK/$name.script" "$@" \
      > "$WORK/$name.log" 2>&1; then
    echo "screenshots: $name failed, its log:" >&2; tail -20 "$WORK/$name.log" >&2; exit 1
  fi
}

# Every shot of a run, a moment apart.
shots() {  # PREFIX COUNT SECONDS
  for i in $(seq -w 1 "$2"); do echo "wait $3"; echo "shot $1-$i"; done
}

run menus <<'S'
wait 8
shot privacy
click ConsentTurnOnButton
wait 1
shot consent-form
click ConsentFormConsentButton
wait 1
click ConsentCloseButton
frames 5
shot menu
click MainMenuAddButton
wait 1
shot rewarded-advert
click AdCloseButton
wait 1
click SettingsButton
wait 1
shot settings-bar
click MoreSettingsButton
wait 1
shot settings
click RateUsButton
wait 1
shot rate-us
click RateNoThanksButton
wait 1
click ShareButton
wait 0.5
shot share-notice
click ResetButton
wait 0.5
shot reset-confirm
click ResetCancelButton
click SettingsCloseButton
wait 1
click ShopButton
wait 1
shot shop
click ShopCloseButton
wait 1
shot menu-after-shop
S

{ printf 'pref-int lastLevel 2\nwait 8\nclick ConsentCloseButton\nclick TapToPlayButton\npress\n'; shots run 24 0.5; echo "wait 6"; echo "shot game-over"; } | run run

run pause <<'S'
wait 8
click ConsentCloseButton
click TapToPlayButton
press
wait 1
release
click PauseButton
wait 0.5
shot pause
S

{ printf 'wait 8\nclick ConsentCloseButton\nclick TapToPlayButton\npress\n'; shots win 12 1; } | run win --assets "$WORK/easy-assets"

for lang in "ar 10" "he 12" "zh 9"; do
  set -- $lang
  { printf 'pref-int SelectedLocaleIndex %s\nwait 8\nclick ConsentCloseButton\nframes 5\nshot menu-%s\n' "$2" "$1"
    printf 'click TapToPlayButton\npress\n'; shots "win-$1" 8 1; } | run "lang-$1" --assets "$WORK/easy-assets"
done

for level in 3 7; do
  { echo "wait 1"; echo "shot dev-$level"; echo "press"; shots "dev-$level" 6 0.5; } | run "dev-$level" --scene dev --level "$level"
done

echo "screenshots: $(ls "$OUT"/*.png | wc -l) in $OUT"
