#!/usr/bin/env bash
# Instructions per fight frame of the battle benchmark, counted by callgrind (a figure that holds
# on a loaded machine, unlike wall time): the first second of the fight (50 frames of 0.02 s) at
# each size given (default 50 100 200 400 800 1600), only inside Engine::frame.
#
#   scripts/battle_instructions.sh [SIZES...]     # BUILD=build/ci by default; OUT=dir keeps the profiles
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build/ci}
out=${OUT:-$(mktemp -d)}
mkdir -p "$out"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(50 100 200 400 800 1600)
printf '%9s %16s %14s\n' fighters instr/frame instr/fighter
for n in "${sizes[@]}"; do
  file="$out/callgrind.battle$n"
  BATTLE_FRAMES=50 valgrind --tool=callgrind --callgrind-out-file="$file" \
    --toggle-collect='pustosh::Engine::frame*' "$build/bench/pustosh_bench" \
    --benchmark_filter="BM_Battle/$n/" >/dev/null 2>"$file.log"
  total=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$file.log")
  printf '%9d %16d %14d\n' "$n" $((total / 50)) $((total / 50 / n))
done
