#!/usr/bin/env bash
# The browser build. Installs Debian's emscripten, fetches the Debian source packages of the
# libraries the game links (SDL2, FreeType, SDL2_ttf, Box2D, SDL2_image, SDL2_mixer, JSON, fmt,
# spdlog, GLM, SQLite, libsodium), builds each with emcmake into a
# cache under build/web-deps/ (done once; later runs reuse it), then configures and builds the
# game with the `web` preset.
#
#   scripts/build_web.sh            dependencies, then the game
#   scripts/build_web.sh deps       only the dependencies
#
# Debian's emscripten runs with a frozen cache: its download-on-demand ports (-sUSE_SDL=2 ...)
# do not work offline, so every library is built here from source.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=${PUSTOSH_WEB_JOBS:-4}
WHAT=${1:-all}

# The libraries are cached for the whole machine, outside the clone, under a key made of this
# script (which holds every library's flags): a fresh clone (CI) finds them built. The web
# preset reads build/web-deps/prefix, a link to the cached prefix. A clone whose
# build/web-deps/prefix is a real folder (built in place by an earlier version) keeps it.
LOCAL=$ROOT/build/web-deps
if [ -d "$LOCAL/prefix" ] && [ ! -L "$LOCAL/prefix" ]; then
  DEPS=$LOCAL
else
  KEY=$(cat "$ROOT/scripts/build_web.sh" $(find "$ROOT/scripts/web" -type f 2>/dev/null | sort) | sha256sum | cut -c1-16)
  DEPS=${PUSTOSH_WEB_CACHE:-/var/cache/pustosh/web-deps}/$KEY
  mkdir -p "$DEPS/prefix" "$LOCAL"
  ln -sfn "$DEPS/prefix" "$LOCAL/prefix"
  # One build of the cache at a time on this machine.
  exec 9>"$DEPS.lock"
  flock 9
fi
SRC=$DEPS/src
PREFIX=$DEPS/prefix
echo "== libraries: $DEPS"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

need_pkg() {
  local missing=()
  for p in "$@"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "== installing: ${missing[*]}"
    $SUDO apt-get install -y -qq "${missing[@]}"
  fi
}

need_pkg emscripten dpkg-dev cmake ninja-build tcl autoconf automake libtool

# Source packages need deb-src lines for the same suites as the binary ones.
if ! apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -q '^Sources$'; then
  echo "== adding deb-src lines"
  $SUDO tee /etc/apt/sources.list.d/pustosh-deb-src.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  $SUDO apt-get update -qq
fi

# fetch PACKAGE: unpacks the Debian source package into $SRC/PACKAGE-VERSION once; prints the folder.
fetch() {
  local pkg=$1 dir
  mkdir -p "$SRC"
  dir=$(find "$SRC" -maxdepth 1 -mindepth 1 -type d -name "$pkg-[0-9]*" | head -1)
  if [ -z "$dir" ]; then
    (cd "$SRC" && apt-get source -qq "$pkg" >&2)
    dir=$(find "$SRC" -maxdepth 1 -mindepth 1 -type d -name "$pkg-[0-9]*" | head -1)
  fi
  [ -n "$dir" ] || { echo "apt-get source $pkg left no folder in $SRC" >&2; exit 1; }
  echo "$dir"
}

# build NAME SOURCE_DIR [CMAKE ARGS...]: emcmake configure, build and install into $PREFIX once.
build() {
  local name=$1 src=$2
  shift 2
  if [ -f "$DEPS/$name.done" ]; then
    echo "== $name: cached"
    return
  fi
  echo "== $name: configure ($(date -u +%T))"
  local t0=$SECONDS
  emcmake cmake -S "$src" -B "$DEPS/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$DEPS/$name.configure.log" 2>&1 ||
    { tail -30 "$DEPS/$name.configure.log"; echo "$name: configure failed, see $DEPS/$name.configure.log"; exit 1; }
  echo "== $name: build ($(date -u +%T))"
  cmake --build "$DEPS/build/$name" -j "$JOBS" >"$DEPS/$name.build.log" 2>&1 ||
    { tail -30 "$DEPS/$name.build.log"; echo "$name: build failed, see $DEPS/$name.build.log"; exit 1; }
  cmake --install "$DEPS/build/$name" >"$DEPS/$name.install.log" 2>&1 ||
    { tail -30 "$DEPS/$name.install.log"; echo "$name: install failed"; exit 1; }
  echo "== $name: done in $((SECONDS - t0)) s"
  touch "$DEPS/$name.done"
}

# build_autoconf NAME SOURCE_DIR [CONFIGURE ARGS...]: the same for libraries built with ./configure.
build_autoconf() {
  local name=$1 src=$2
  shift 2
  if [ -f "$DEPS/$name.done" ]; then
    echo "== $name: cached"
    return
  fi
  echo "== $name: configure ($(date -u +%T))"
  local t0=$SECONDS dir=$DEPS/build/$name
  rm -rf "$dir" && mkdir -p "$dir"
  # Some source packages ship without a generated configure script.
  [ -x "$src/configure" ] || (cd "$src" && autoreconf -fi) >"$DEPS/$name.autoreconf.log" 2>&1
  (cd "$dir" && emconfigure "$src/configure" --host=wasm32-unknown-emscripten --prefix="$PREFIX" --disable-shared --enable-static "$@") \
    >"$DEPS/$name.configure.log" 2>&1 ||
    { tail -30 "$DEPS/$name.configure.log"; echo "$name: configure failed, see $DEPS/$name.configure.log"; exit 1; }
  echo "== $name: build ($(date -u +%T))"
  (cd "$dir" && eval "${PREMAKE:-true}" && emmake make -j "$JOBS" ${MAKE_TARGETS:-} &&
    emmake make ${INSTALL_TARGETS:-install} && eval "${POSTINSTALL:-true}") >"$DEPS/$name.build.log" 2>&1 ||
    { tail -30 "$DEPS/$name.build.log"; echo "$name: build failed, see $DEPS/$name.build.log"; exit 1; }
  echo "== $name: done in $((SECONDS - t0)) s"
  touch "$DEPS/$name.done"
}

mkdir -p "$DEPS"
# SDL2's configure compiles and links a small program for each of its ~160 checks, minutes
# under emscripten: scripts/web/sdl2-checks.cmake holds their answers for this toolchain. The
# parts of SDL the game does not call are left out.
build sdl2 "$(fetch libsdl2)" -C "$ROOT/scripts/web/sdl2-checks.cmake" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_HAPTIC=OFF -DSDL_POWER=OFF -DSDL_SENSOR=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_HIDAPI=OFF
build freetype "$(fetch freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2_ttf "$(fetch libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
build box2d "$(fetch box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# PNG through stb_image (no libpng); the game loads and saves PNG only.
build sdl2_image "$(fetch libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SAMPLES=OFF
build sdl2_mixer "$(fetch libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_SAMPLES=OFF
build nlohmann_json "$(fetch nlohmann-json3)" -DJSON_BuildTests=OFF
build fmt "$(fetch fmtlib)" -DFMT_TEST=OFF -DFMT_DOC=OFF
build spdlog "$(fetch spdlog)" -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF -DSPDLOG_BUILD_TESTS=OFF
build glm "$(fetch glm)" -DGLM_TEST_ENABLE=OFF -DBUILD_TESTING=OFF
# SQLite's tree builds its parser generator with the target compiler; build that tool for this
# machine first, and only the library (not the shell).
SQLITE_SRC=$(fetch sqlite3)
PREMAKE="gcc -O1 -o lemon '$SQLITE_SRC/tool/lemon.c' && cp '$SQLITE_SRC/tool/lempar.c' ." MAKE_TARGETS="libsqlite3.la" INSTALL_TARGETS="lib_install" \
  POSTINSTALL="mkdir -p '$PREFIX/include' && cp sqlite3.h '$SQLITE_SRC/src/sqlite3ext.h' '$PREFIX/include/'" \
  build_autoconf sqlite3 "$SQLITE_SRC" --disable-tcl --disable-readline --disable-threadsafe
build_autoconf libsodium "$(fetch libsodium)" --without-pthreads --disable-ssp --disable-asm

[ "$WHAT" = deps ] && exit 0

echo "== the game"
emcmake cmake --preset web
cmake --build --preset web -j "$JOBS"
