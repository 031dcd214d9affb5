#!/usr/bin/env bash
# What an engine change must leave exactly as it was: the state hashes of the shipped scenes after
# a few hundred headless frames at a fixed seed, and what the battle benchmark's fights did
# (fighters standing, objects created, the final state hash) at 50 to 1,600 fighters.
#
#   scripts/determinism_check.sh record FILE   # before the change
#   scripts/determinism_check.sh check FILE    # after it: prints the differences, exit 1 if any
#
# BUILD (default build/ci) names the build directory; BATTLE_FRAMES (default 600) the battle length.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:?record or check}
file=${2:?reference file}
build=${BUILD:-build/ci}
frames=${BATTLE_FRAMES:-600}

measure() {
  for scene in world labs labs2 demo; do
    for seed in 1 7; do
      printf '%s seed %s: ' "$scene" "$seed"
      "$build/pustosh" --headless --scene "$scene" --frames 900 --seed "$seed" --dt 0.02 2>/dev/null
    done
  done
  BATTLE_FRAMES=$frames "$build/bench/pustosh_bench" --benchmark_filter='BM_Battle/(50|400|800|1600)/' \
    2>/dev/null | awk '/soldiers +mutants +created/{on=1} on && NF==5'
}

case $mode in
  record) measure >"$file"; cat "$file" ;;
  check)
    now=$(mktemp)
    measure >"$now"
    if diff -u "$file" "$now"; then echo "determinism: same as $file"; rm -f "$now"; else
      echo "determinism: DIFFERENT from $file (now in $now)"; exit 1; fi ;;
  *) echo "usage: $0 record|check FILE" >&2; exit 2 ;;
esac
