#!/usr/bin/env bash
# The browser test: serves build/web/site on this machine, plays it in the system's headless
# Chromium at a phone's size with touch (tests/web/play_test.js) and prints the figures: time to
# the first frame, frame rate, and the download (.wasm + .data, as served and compressed).
#
#   scripts/test_web.sh              build the page if missing (scripts/build_web.sh), then play a minute
#   PUSTOSH_WEB_SECONDS=20 scripts/test_web.sh
#
# Screenshots and the console go to build/web/test/ (override with PUSTOSH_WEB_OUT).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
SITE=$ROOT/build/web/site
OUT=${PUSTOSH_WEB_OUT:-$ROOT/build/web/test}
SECONDS_TO_PLAY=${PUSTOSH_WEB_SECONDS:-60}

export DEBIAN_FRONTEND=noninteractive
missing=()
dpkg -s chromium >/dev/null 2>&1 || missing+=(chromium)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "== installing: ${missing[*]}"
  apt-get install -y -qq "${missing[@]}"
fi
[ -f "$SITE/index.wasm" ] || scripts/build_web.sh
[ -d tests/web/node_modules/playwright-core ] || (cd tests/web && npm ci --no-audit --no-fund --silent)

# The download, compressed as a web server would send it.
wasm=$(stat -c %s "$SITE/index.wasm")
data=$(stat -c %s "$SITE/index.data")
js=$(stat -c %s "$SITE/index.js")
gz=$(cat "$SITE/index.wasm" "$SITE/index.data" "$SITE/index.js" | gzip -9 | wc -c)
echo "== page: wasm $((wasm / 1024)) KiB, data $((data / 1024)) KiB, js $((js / 1024)) KiB; gzip -9 of all three $((gz / 1024)) KiB"

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
wait_http() {
  for _ in $(seq 100); do
    python3 -c "import urllib.request; urllib.request.urlopen('$1')" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "nothing answers at $1" >&2
  return 1
}
PIDS=()
trap 'for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT
rm -rf "$OUT"
mkdir -p "$OUT"

# The page and the profile service on two loopback addresses (so the page calls it across
# origins, as when the service runs elsewhere). Without a desktop build of pustosh-cloud
# (build/ci) the profile stays in the browser.
PORT=$(free_port)
PAGE=$OUT/site
cp -r "$SITE" "$PAGE"
CLOUD_BIN=${PUSTOSH_CLOUD_BIN:-$ROOT/build/ci/pustosh-cloud}
if [ -x "$CLOUD_BIN" ]; then
  CLOUD_PORT=$(free_port)
  PUSTOSH_CLOUD_PORT=$CLOUD_PORT PUSTOSH_CLOUD_DATABASE="$OUT/cloud.sqlite" PUSTOSH_CLOUD_THREADS=4 \
    PUSTOSH_CLOUD_CORS_ORIGIN="http://127.0.0.1:$PORT" "$CLOUD_BIN" >"$OUT/cloud.log" 2>&1 &
  PIDS+=($!)
  wait_http "http://127.0.0.1:$CLOUD_PORT/health"
  sed -i "s|name=\"pustosh-cloud-url\" content=\"[^\"]*\"|name=\"pustosh-cloud-url\" content=\"http://127.0.0.1:$CLOUD_PORT\"|" "$PAGE/index.html"
  echo "== profile service at http://127.0.0.1:$CLOUD_PORT"
else
  echo "== no $CLOUD_BIN: the profile stays in the browser"
fi
python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$PAGE" >"$OUT/http.log" 2>&1 &
PIDS+=($!)
wait_http "http://127.0.0.1:$PORT/"

node tests/web/play_test.js "http://127.0.0.1:$PORT/" "$OUT" --seconds "$SECONDS_TO_PLAY"
if [ -x "$CLOUD_BIN" ]; then
  # The new player's account and profile arrived through the page's fetch.
  grep -q '"path":"/auth/signup".*"status":200' "$OUT/cloud.log" ||
    { echo "FAIL: the profile service never saw the registration"; exit 1; }
  grep -q '"method":"PUT".*"status":200' "$OUT/cloud.log" ||
    { echo "FAIL: the profile service never got a profile write"; exit 1; }
  echo "== the profile service registered the player and stored the profile"
fi
