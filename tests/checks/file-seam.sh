#!/usr/bin/env bash
# Fails when game or engine code opens a file other than through the file seam: assets go
# through engine::Assets (SDL_RWops in engine/backend/, which reads the package on Android),
# every other file through engine::RegularFile (no blocking open, regular files only, sizes
# capped). The few other opens are listed below with their reason; a new one fails the check.
#
# usage: file-seam.sh SOURCE_DIR        check the tree
#        file-seam.sh --self-test       check that the check catches what it should
set -euo pipefail

# Calls that open a file, a folder or a stream by path.
OPENS='(^|[^A-Za-z0-9_])(fopen|freopen|fdopen|open|openat|creat|opendir|SDL_RWFromFile|sqlite3_open(_v2)?|FT_New_Face)[[:space:]]*\(|std::(i|o)?fstream|std::basic_(i|o)?fstream'

# file|call|why it may open files itself
ALLOWED=(
  "engine/core/RegularFile.cpp|open|the seam itself: the non-blocking open and fstat"
  "engine/prefs/PlayerPrefs.cpp|sqlite3_open_v2|SQLite opens the preferences store in the data folder, with its journal and locks"
  "sdk/AnalyticsOutbox.cpp|sqlite3_open_v2|SQLite opens the analytics outbox in the data folder"
  "engine/core/DataFolder.cpp|open|the data folder's lock file: opened to be locked (flock), never read"
  "engine/text/FontLibrary.cpp|FT_New_Face|FreeType opens the system fonts fontconfig names (the desktop fallback)"
)

check() {
  local root="$1" bad=0
  cd "$root"
  # engine/backend/ is the seam's own side; comments may name the calls.
  while IFS= read -r hit; do
    local file="${hit%%:*}" rest="${hit#*:}"
    local text="${rest#*:}"
    [[ "$text" =~ ^[[:space:]]*// ]] && continue
    local ok=0
    for entry in "${ALLOWED[@]}"; do
      IFS='|' read -r allowedFile call _ <<<"$entry"
      if [[ "$file" == "$allowedFile" && "$text" =~ (^|[^A-Za-z0-9_])$call[[:space:]]*\( ]]; then ok=1; fi
    done
    if (( !ok )); then
      echo "file-seam: $hit"
      bad=1
    fi
  done < <(grep -rnE --include='*.cpp' --include='*.h' "$OPENS" app content game sdk tween engine \
             --exclude-dir=backend 2>/dev/null || true)
  if (( bad )); then
    echo "file-seam: the lines above open files outside the seam: read assets with engine::Assets::Read and" \
         "other files with engine::RegularFile (or add the case to tests/checks/file-seam.sh with its reason)" >&2
    return 1
  fi
  echo "file-seam: every file is opened through the seam (${#ALLOWED[@]} listed exceptions)"
}

self_test() {
  local tree
  tree="$(mktemp -d)"
  trap 'rm -rf "$tree"' RETURN
  mkdir -p "$tree"/{app,content,game,sdk,tween,engine/core,engine/prefs,engine/backend/sdl}
  echo 'SDL_RWops* rw = SDL_RWFromFile(p, "rb");' >"$tree/engine/backend/sdl/SdlAssets.cpp"
  echo 'int rc = sqlite3_open_v2(p, &db, 0, nullptr);' >"$tree/engine/prefs/PlayerPrefs.cpp"
  echo '// std::ifstream is not used here' >"$tree/game/Commented.cpp"
  check "$tree" >/dev/null || { echo "file-seam: self-test: a clean tree was refused" >&2; return 1; }
  local -a planted=(
    'game/A.cpp|std::ifstream in(path);'
    'sdk/B.cpp|FILE* f = std::fopen(path, "r");'
    'content/C.cpp|const int fd = ::open(path, O_RDONLY);'
    'app/D.cpp|SDL_RWops* rw = SDL_RWFromFile(path, "rb");'
    'engine/prefs/PlayerPrefs.cpp|FILE* f = fopen(path, "r");'
  )
  for plant in "${planted[@]}"; do
    local file="${plant%%|*}" line="${plant#*|}"
    local saved=""
    [[ -f "$tree/$file" ]] && saved="$(cat "$tree/$file")"
    echo "$line" >>"$tree/$file"
    if (cd / && check "$tree") >/dev/null 2>&1; then
      echo "file-seam: self-test: '$line' in $file went unnoticed" >&2
      return 1
    fi
    if [[ -n "$saved" ]]; then echo "$saved" >"$tree/$file"; else rm "$tree/$file"; fi
  done
  echo "file-seam: self-test: the check refuses each of ${#planted[@]} planted opens"
}

if [[ "${1:-}" == "--self-test" ]]; then
  self_test
else
  check "$(realpath "$1")"
fi
