#!/usr/bin/env bash
# Fuzzes the loaders with clang's libFuzzer for as long as asked:
#   ./scripts/fuzz.sh [SECONDS] [TARGET...]    (default: 600 s each; targets scene anim bindings scenario)
# Findings are written to build/fuzz/findings/TARGET/; the growing corpus stays in
# build/fuzz/corpus/TARGET/ between runs. Seeds come from the shipped data.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-600}
shift || true
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=(scene anim bindings scenario)
./scripts/deps.sh
if ! command -v clang++ >/dev/null; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get install -y -qq clang libclang-rt-14-dev
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${TARGETS[@]/#/fuzz_}"
seeds() {
  case "$1" in
    scene) echo data/scenes data/templates ;;
    anim) echo data/animations ;;
    bindings) mkdir -p build/fuzz/seeds/bindings && cp data/input.json build/fuzz/seeds/bindings/ && echo build/fuzz/seeds/bindings ;;
    scenario) echo docs/examples ;;
  esac
}
for t in "${TARGETS[@]}"; do
  mkdir -p "build/fuzz/corpus/$t" "build/fuzz/findings/$t"
  echo "== fuzzing $t for $SECONDS_EACH s"
  # shellcheck disable=SC2046
  SDL_AUDIODRIVER=dummy ./build/fuzz/fuzz/fuzz_"$t" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=4096 \
    -artifact_prefix="build/fuzz/findings/$t/" "build/fuzz/corpus/$t" $(seeds "$t")
done
