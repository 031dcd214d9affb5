#!/usr/bin/env bash
# The engine layer never includes the game; the game never includes SDL or Box2D directly.
set -euo pipefail
cd "$(dirname "$0")/.."
GAME_DIRS="state|player|weapons|items|npc|factions|progression|account|trade|world|tools"
status=0
if grep -rnE "#include [<\"](${GAME_DIRS})/" src/platform; then
  echo "error: src/platform includes a game folder (above)"; status=1
fi
# The engine context (scene/engine.hpp) is on the engine's ground floor; app/ is composition only
# (the frame loop's driver, CLI, window, runners), included by nothing in src/ outside app/ itself
# (main.cpp lives there; the tests and benchmarks may include it).
if grep -rnE '#include "platform/app/' src --include=*.cpp --include=*.hpp | grep -vE '^src/platform/app/'; then
  echo "error: only src/platform/app/ includes app/ (above)"; status=1
fi
for d in state player weapons items npc factions progression account trade world tools; do
  [ -d "src/$d" ] || continue
  if grep -rnE '#include [<"](SDL|SDL2/|box2d/)' "src/$d"; then
    echo "error: src/$d includes SDL or Box2D directly (above); use src/platform headers"; status=1
  fi
done
exit $status
