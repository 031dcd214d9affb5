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

# A free port on the loopback address only.
PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$SITE" >"$ROOT/build/web/http.log" 2>&1 &
SERVER=$!
trap 'kill $SERVER 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$PORT/')" 2>/dev/null && break
  sleep 0.1
done

rm -rf "$OUT"
node tests/web/play_test.js "http://127.0.0.1:$PORT/" "$OUT" --seconds "$SECONDS_TO_PLAY"
