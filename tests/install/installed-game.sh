#!/usr/bin/env bash
# The installed game, as a user gets it: `cmake --install` into a scratch prefix and the .deb
# unpacked into a scratch root, each checked (desktop entry, AppStream metainfo, icons, the
# manual page against --help) and each playing a headless script with the source and build
# trees out of reach.
#
# The .deb is unpacked (dpkg-deb -x), not installed: installing needs root, writes the
# machine's package database and /usr, and would leave the game installed for every later
# run; a scratch dpkg root would need every dependency installed into it too. Unpacking gives
# exactly the files the package installs; its Depends line is checked against this machine's
# installed packages, which are what the unpacked copy then runs with.
#
# The trees are hidden by bind-mounting an empty folder over them in a private mount
# namespace (unshare). Where the machine does not allow that, the game runs under strace and
# no file under either tree may be touched; where neither works the run is not hidden and the
# test reports itself skipped (status 77) after playing.
#
# usage: installed-game.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$(realpath "$1")"
source="$(realpath "$2")"
scratch="$(mktemp -d /tmp/ringfall-installed-XXXXXX)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "installed-game: $*" >&2; exit 1; }
skipped=0

echo "== cmake --install into $scratch/prefix"
cmake --install "$build" --prefix "$scratch/prefix" --strip >/dev/null
echo "== cpack -G DEB, unpacked into $scratch/root"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" >/dev/null
deb="$(ls "$scratch"/package/ringfall_*.deb)"
dpkg-deb -x "$deb" "$scratch/root"

depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libsdl2-2.0-0 libopenal1 libgles2 libsqlite3-0 libfreetype6; do
  [[ "$depends" == *"$lib"* ]] || fail "the package's Depends lacks $lib (shlibdeps): $depends"
done
# Every dependency (first of each alternative, version left aside) is installed here, so the
# unpacked copy below runs with what the package asks for.
IFS=',' read -ra wanted <<<"$depends"
for dep in "${wanted[@]}"; do
  name="$(sed -E 's/^ *([^ (|]+).*/\1/' <<<"$dep")"
  dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed" ||
    fail "dependency $name of the package is not installed on this machine"
done

check_tree() {
  local prefix="$1"
  local id=com.vantrel.Ringfall
  desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop entry of $prefix"
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$scratch/appstream.txt" 2>&1 ||
    { cat "$scratch/appstream.txt"; fail "metainfo of $prefix"; }
  for size in 16 22 24 32 48 64 128 256 512; do
    local icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [[ -f "$icon" ]] || fail "no $icon"
    # The PNG header's width and height, bytes 16..23, big-endian.
    local dims
    dims="$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ' | sed 's/^ //')"
    read -r w0 w1 w2 w3 h0 h1 h2 h3 <<<"$dims"
    (( (w0<<24|w1<<16|w2<<8|w3) == size && (h0<<24|h1<<16|h2<<8|h3) == size )) || fail "$icon is not $size px"
  done
  [[ -f "$prefix/share/doc/ringfall/LICENSE" && -f "$prefix/share/doc/ringfall/README.md" ]] || fail "docs of $prefix"
  # The manual page names every option --help lists, and only those, and the exit statuses.
  local man="$scratch/man.txt"
  gzip -dc "$prefix/share/man/man6/ringfall.6.gz" | sed 's/\\-/-/g' >"$man"
  ${RINGFALL_EMULATOR:-} "$prefix/bin/ringfall" --help >"$scratch/help.txt"
  local from_help from_man
  from_help="$(grep -oE -- '--[a-z][a-z-]*' "$scratch/help.txt" | sort -u)"
  from_man="$(grep -E '^\.(B|BI|BR) --' "$man" | grep -oE -- '--[a-z][a-z-]*' | head -n 100 | sort -u)"
  [[ "$from_help" == "$from_man" ]] || fail "manual page and --help list different options:
$(diff <(echo "$from_help") <(echo "$from_man"))"
  for status in 0 1 2; do
    grep -qE "^  $status  " "$scratch/help.txt" || fail "--help does not explain exit status $status"
    grep -qA1 '^\.SH EXIT STATUS' "$man" >/dev/null && grep -qE "^\.B $status$" "$man" ||
      fail "the manual page does not explain exit status $status"
  done
}

cat >"$scratch/script.txt" <<'SCRIPT'
wait 6
click ConsentCloseButton
wait 0.5
click TapToPlayButton
press
wait 1.5
release
wait 0.5
dump scene
quit
SCRIPT

# Plays the script with the game at $1; prints what the game printed.
play() {
  local game="$1" data="$scratch/data-$RANDOM"
  mkdir -p "$data"
  echo '{"countryLookup": {"enabled": false}}' >"$data/service-settings.json"
  # Cross-built, the game runs through the emulator RINGFALL_EMULATOR names (qemu-user).
  local run=(${RINGFALL_EMULATOR:-} "$game" --headless --seed 3 --data-dir "$data" --script "$scratch/script.txt")
  local hide='mount --bind "$0" "$1" && { [ ! -d "$2" ] || mount --bind "$0" "$2"; } && shift 2 && cd / && exec "$@"'
  mkdir -p "$scratch/empty"
  local unshare_args=(-m)
  [[ "$(id -u)" == 0 ]] || unshare_args=(-rm)
  if unshare "${unshare_args[@]}" true 2>/dev/null; then
    unshare "${unshare_args[@]}" sh -c "$hide" "$scratch/empty" "$source" "$build" "${run[@]}" >"$scratch/out.txt" 2>&1 ||
      { cat "$scratch/out.txt"; fail "the game at $game failed with the trees hidden"; }
    echo "   played with $source and $build hidden (private mount namespace)"
  elif strace -f -qq -e trace=none true 2>/dev/null; then
    (cd / && strace -f -qq -e trace=%file -o "$scratch/trace.txt" "${run[@]}") >"$scratch/out.txt" 2>&1 ||
      { cat "$scratch/out.txt"; fail "the game at $game failed"; }
    if grep -F -e "\"$source/" -e "\"$build/" "$scratch/trace.txt" | grep -v ENOENT; then
      fail "the game at $game reached into the source or build tree (above)"
    fi
    echo "   played; no mount namespace here, strace saw no file of $source or $build"
  else
    (cd / && "${run[@]}") >"$scratch/out.txt" 2>&1 || { cat "$scratch/out.txt"; fail "the game at $game failed"; }
    echo "   played, but this machine allows neither a mount namespace nor strace: the trees were not hidden"
    skipped=1
  fi
  grep -q '^\[E\]' "$scratch/out.txt" && { cat "$scratch/out.txt"; fail "the game at $game logged errors"; }
  grep -q '"Game"' "$scratch/out.txt" || { cat "$scratch/out.txt"; fail "the game at $game did not reach the Game scene"; }
}

for tree in "$scratch/prefix" "$scratch/root/usr"; do
  echo "== $tree"
  check_tree "$tree"
  play "$tree/bin/ringfall"
done
if (( skipped )); then exit 77; fi
echo "installed-game: both installed copies check out and play"
