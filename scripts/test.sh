#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test:
# the include-layer check, the unit and scene tests, the same tests under ASan+UBSan, and a
# headless smoke run of the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
JOBS=$(nproc)

echo "== include layers"
./scripts/check_includes.sh

echo "== build (warnings as errors)"
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$JOBS"

echo "== tests"
ctest --preset ci -j "$JOBS"

echo "== headless smoke run"
./build/ci/pustosh --headless --frames 120 --seed 7 >/dev/null

echo "== tests under AddressSanitizer + UndefinedBehaviorSanitizer"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j "$JOBS"

echo "== loaders fuzzed with damaged copies of the shipped data, under the sanitizers (bounded)"
FUZZ_SECONDS=${PUSTOSH_FUZZ_SECONDS:-20}
./build/asan/fuzz/replay_scene --mutate "$FUZZ_SECONDS" data/scenes data/templates
./build/asan/fuzz/replay_anim --mutate "$FUZZ_SECONDS" data/animations
./build/asan/fuzz/replay_bindings --mutate "$FUZZ_SECONDS" data/input.json
./build/asan/fuzz/replay_scenario --mutate "$FUZZ_SECONDS" docs/examples

# The browser build played in headless Chromium (scripts/test_web.sh). Off unless
# PUSTOSH_WEB_TEST=1: its libraries take a long first build on a machine without the cache
# (docs/web.md has the figures).
if [ "${PUSTOSH_WEB_TEST:-0}" = 1 ]; then
  echo "== the browser build, played at a phone's size in headless Chromium"
  PUSTOSH_WEB_JOBS=$JOBS ./scripts/build_web.sh
  ./scripts/test_web.sh
fi

echo "all tests passed"
