#!/usr/bin/env bash
# Fails when a file includes a layer above its own, or when an SDL, OpenGL, EGL or OpenAL
# header appears outside engine/backend/. The arrows run downwards only:
#   app -> content -> game -> (tween, sdk) -> engine
# (sdk and tween sit side by side: neither includes the other.) The tools are programs beside
# the game and may use the layers under content. The few other library includes are listed
# below with their reason; a new one fails the check.
#
# usage: layers.sh SOURCE_DIR        check the tree
#        layers.sh --self-test       check that the check catches what it should
set -euo pipefail

# layer|the layers its files may include
LAYERS=(
  "app|app content game tween sdk engine"
  "content|content game tween sdk engine"
  "game|game tween sdk engine"
  "tween|tween engine"
  "sdk|sdk engine"
  "engine|engine"
  "tools|tools game tween sdk engine"
)

# The platform libraries' headers, which only engine/backend/ may name.
PLATFORM='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL[^/]*\.h|SDL2/|GLES[0-9]*/|GL/|EGL/|KHR/|AL/)'

# file|header|why it may include it
ALLOWED=(
  "app/main.cpp|SDL_main.h|the desktop program enters the game's library through SDL_main, as Android does"
)

check() {
  local root="$1" bad=0
  cd "$root"
  local entry layer allowed
  for entry in "${LAYERS[@]}"; do
    IFS='|' read -r layer allowed <<<"$entry"
    [[ -d "$layer" ]] || continue
    while IFS= read -r hit; do
      local included="${hit#*#include \"}"
      local top="${included%%/*}"
      [[ "$included" == */* ]] || continue  # a file of the same folder
      [[ -d "$top" ]] || continue           # not one of the tree's folders
      if [[ " $allowed " != *" $top "* ]]; then
        echo "layers: $hit (a $layer file includes $top/)"
        bad=1
      fi
    done < <(grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$layer" \
               2>/dev/null | sed -E 's/#[[:space:]]*include[[:space:]]*"/#include "/' || true)
  done
  while IFS= read -r hit; do
    local file="${hit%%:*}" ok=0 item allowedFile header
    for item in "${ALLOWED[@]}"; do
      IFS='|' read -r allowedFile header _ <<<"$item"
      [[ "$file" == "$allowedFile" && "$hit" == *"$header"* ]] && ok=1
    done
    if (( !ok )); then
      echo "layers: $hit (a platform header outside engine/backend/)"
      bad=1
    fi
  done < <(grep -rnE --include='*.cpp' --include='*.h' "$PLATFORM" app content game sdk tween engine tools \
             --exclude-dir=backend 2>/dev/null || true)
  if (( bad )); then
    echo "layers: the lines above break the layering: include only your own layer and those under it," \
         "and reach SDL, OpenGL and OpenAL through engine/ (or list the case in tests/checks/layers.sh" \
         "with its reason)" >&2
    return 1
  fi
  echo "layers: every include runs downwards; platform headers only in engine/backend/" \
       "(${#ALLOWED[@]} listed exception)"
}

self_test() {
  local tree
  tree="$(mktemp -d)"
  trap 'rm -rf "$tree"' RETURN
  mkdir -p "$tree"/{app,content,game/ui,sdk,tween,engine/core,engine/backend/sdl,tools/levels}
  echo '#include <SDL.h>' >"$tree/engine/backend/sdl/SdlWindow.cpp"
  echo '#include "engine/core/Log.h"' >>"$tree/engine/backend/sdl/SdlWindow.cpp"
  echo '#include <SDL_main.h>' >"$tree/app/main.cpp"
  printf '#include "game/ui/Panel.h"\n#include "tween/Tweens.h"\n#include "sdk/Adverts.h"\n' >"$tree/game/ui/Panel.cpp"
  printf '#include "Local.h"\n#include <vector>\n' >"$tree/tools/levels/Tool.cpp"
  check "$tree" >/dev/null || { echo "layers: self-test: a clean tree was refused" >&2; return 1; }
  local -a planted=(
    'engine/core/A.cpp|#include "game/ui/Panel.h"'
    'engine/core/B.h|#include "tween/Tweens.h"'
    'sdk/C.cpp|#include "tween/Tweens.h"'
    'tween/D.cpp|#include "sdk/Adverts.h"'
    'game/E.cpp|#include "content/GameScene.h"'
    'content/F.cpp|#  include "app/Options.h"'
    'tools/levels/G.cpp|#include "content/GameScene.h"'
    'game/H.cpp|#include <SDL.h>'
    'engine/core/I.cpp|#include <GLES3/gl3.h>'
    'sdk/J.cpp|#include <AL/al.h>'
    'content/K.cpp|#include <SDL2/SDL_events.h>'
    'app/L.cpp|#include <SDL_main.h>'
  )
  local plant
  for plant in "${planted[@]}"; do
    local file="${plant%%|*}" line="${plant#*|}"
    echo "$line" >"$tree/$file"
    if (cd / && check "$tree") >/dev/null 2>&1; then
      echo "layers: self-test: '$line' in $file went unnoticed" >&2
      return 1
    fi
    rm "$tree/$file"
  done
  echo "layers: self-test: the check refuses each of ${#planted[@]} planted includes"
}

if [[ "${1:-}" == "--self-test" ]]; then
  self_test
else
  check "$(realpath "${1:?usage: layers.sh SOURCE_DIR | --self-test}")"
fi
