#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the game as one web page in build/web/ (index.html, the script, the wasm and the data).
#
# Everything it builds on comes from Debian: emscripten as a package, and the libraries (SDL2
# and its image, mixer and font companions, Box2D, FreeType, libpng, zlib, glm) from Debian's
# source packages of the release this machine runs, at the versions pinned below. The sources
# are fetched with an apt configuration of the build's own (build/web-deps/apt), so the
# machine's apt sources stay as they are, and the built libraries stay in build/web-deps/, so a
# second run only builds the game. emscripten's own ports would download; none is used.
#
# Usage: bash scripts/web.sh          (PIECEPLAY_WEB_DEPS and PIECEPLAY_WEB_BUILD move the folders)
set -euo pipefail
shopt -s extglob
root="$(cd "$(dirname "$0")/.." && pwd)"
deps="${PIECEPLAY_WEB_DEPS:-$root/build/web-deps}"
work="${PIECEPLAY_WEB_BUILD:-$root/build/web-build}"
jobs="$(nproc)"

# The source packages and their versions: a new version is a deliberate change here.
sources=(
  "zlib=1:1.2.13.dfsg-1"
  "libpng1.6=1.6.39-2+deb12u5"
  "freetype=2.12.1+dfsg-5+deb12u4"
  "glm=0.9.9.8+ds-6"
  "box2d=2.4.1-3"
  "libsdl2=2.26.5+dfsg-1"
  "libsdl2-image=2.6.3+dfsg-1"
  "libsdl2-mixer=2.6.2+dfsg-2"
  "libsdl2-ttf=2.20.1+dfsg-2"
  "libyaml=0.2.5-1"
)

# --- Debian packages the build itself needs -------------------------------------------------
bash "$root/scripts/deps.sh" web

# emscripten's tools load Debian's node modules (acorn); a node from elsewhere on the PATH does
# not look in Debian's folder by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

prefix="$deps/prefix"
mkdir -p "$deps/src" "$prefix/include" "$prefix/lib"

# --- The source packages, through an apt configuration of our own ---------------------------
# Source lines for the same Debian archives (and release) that this machine installs from.
apt_dir="$deps/apt"
apt_opts=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o "Dir::Etc::sourceparts=-"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")
fetched=1
for entry in "${sources[@]}"; do
  [ -f "$deps/src/${entry%%=*}.done" ] || fetched=0
done
if [ $fetched -eq 0 ]; then
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  apt-get indextargets --format '$(SITE) $(CODENAME) $(COMPONENT) $(ORIGIN)' 'Identifier: Packages' |
    awk '$4 == "Debian" { print "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] " $1 " " $2 " " $3 }' |
    sort -u >"$apt_dir/sources.list"
  if [ ! -s "$apt_dir/sources.list" ]; then
    echo "web.sh: this machine installs from no Debian archive; its source packages cannot be found" >&2
    exit 1
  fi
  apt-get "${apt_opts[@]}" update -q
  for entry in "${sources[@]}"; do
    name="${entry%%=*}"
    [ -f "$deps/src/$name.done" ] && continue
    rm -rf "$deps/src/$name" && mkdir -p "$deps/src/$name"
    (cd "$deps/src/$name" && apt-get "${apt_opts[@]}" source -q "$entry")
    touch "$deps/src/$name.done"
  done
fi

# The unpacked tree of a source package (the one folder apt-get source made).
src_of() { find "$deps/src/$1" -mindepth 1 -maxdepth 1 -type d | head -n 1; }

# emcmake's CMake, finding only what is in our prefix (and emscripten's own system root).
cmake_web() {
  local src="$1" bld="$2"
  shift 2
  emcmake cmake -S "$src" -B "$bld" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
  cmake --build "$bld" -j"$jobs" >/dev/null
  cmake --install "$bld" >/dev/null
}

built() { [ -f "$deps/$1.built" ]; }
mark() { touch "$deps/$1.built"; }

# zlib's own CMake goes wrong under emcmake, and it is a handful of C files: compile them here.
if ! built zlib; then
  echo "web.sh: building zlib"
  src="$(src_of zlib)"
  obj="$deps/obj/zlib" && rm -rf "$obj" && mkdir -p "$obj"
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
    inftrees trees uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$src/$f.c" -o "$obj/$f.o"
  done
  emar rcs "$prefix/lib/libz.a" "$obj"/*.o
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
  mark zlib
fi

if ! built libpng; then
  echo "web.sh: building libpng"
  cmake_web "$(src_of libpng1.6)" "$deps/obj/libpng" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
  mark libpng
fi

if ! built freetype; then
  echo "web.sh: building freetype"
  # Our zlib, not the copy FreeType would compile into itself (two of them do not link).
  cmake_web "$(src_of freetype)" "$deps/obj/freetype" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  mark freetype
fi

# libyaml reads the game's data; its build system is autotools, and it is eight C files.
if ! built libyaml; then
  echo "web.sh: building libyaml"
  src="$(src_of libyaml)"
  obj="$deps/obj/libyaml" && rm -rf "$obj" && mkdir -p "$obj"
  for f in api dumper emitter loader parser reader scanner writer; do
    emcc -O2 -DYAML_VERSION_MAJOR=0 -DYAML_VERSION_MINOR=2 -DYAML_VERSION_PATCH=5 \
      -DYAML_VERSION_STRING='"0.2.5"' -I"$src/include" -c "$src/src/$f.c" -o "$obj/$f.o"
  done
  emar rcs "$prefix/lib/libyaml.a" "$obj"/*.o
  cp "$src/include/yaml.h" "$prefix/include/"
  mark libyaml
fi

# glm is headers only; the CMake package file says where they are.
if ! built glm; then
  echo "web.sh: installing glm"
  src="$(src_of glm)"
  rm -rf "$prefix/include/glm" && cp -r "$src/glm" "$prefix/include/glm"
  find "$prefix/include/glm" -name '*.txt' -delete
  mkdir -p "$prefix/lib/cmake/glm"
  cat >"$prefix/lib/cmake/glm/glmConfig.cmake" <<'CMAKE'
if(NOT TARGET glm::glm)
  add_library(glm::glm INTERFACE IMPORTED)
  set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}/../../../include")
endif()
CMAKE
  mark glm
fi

if ! built box2d; then
  echo "web.sh: building box2d"
  cmake_web "$(src_of box2d)" "$deps/obj/box2d" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBOX2D_BUILD_DOCS=OFF
  mark box2d
fi

# SDL2 without threads: the page then runs from any plain file host (threads in a browser need
# the host to send cross-origin isolation headers).
if ! built sdl2; then
  echo "web.sh: building SDL2 (a few minutes, once)"
  cmake_web "$(src_of libsdl2)" "$deps/obj/sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
  mark sdl2
fi

sdl_common=(-DSDL2_DIR="$prefix/lib/cmake/SDL2")
if ! built sdl2_image; then
  echo "web.sh: building SDL2_image"
  cmake_web "$(src_of libsdl2-image)" "$deps/obj/sdl2_image" "${sdl_common[@]}" -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$prefix/include" \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
  mark sdl2_image
fi

if ! built sdl2_mixer; then
  echo "web.sh: building SDL2_mixer"
  # The game makes its own sound; the mixer only plays what it makes, so no decoder is built.
  cmake_web "$(src_of libsdl2-mixer)" "$deps/obj/sdl2_mixer" "${sdl_common[@]}" -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
  mark sdl2_mixer
fi

if ! built sdl2_ttf; then
  echo "web.sh: building SDL2_ttf"
  cmake_web "$(src_of libsdl2-ttf)" "$deps/obj/sdl2_ttf" "${sdl_common[@]}" -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
    -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
  mark sdl2_ttf
fi

# --- The game ------------------------------------------------------------------------------
# The page carries the one font the game's labels ask for, from Debian's font package.
# Only the letters the game can show are kept (every one its data, translations and code hold,
# and all of printable ASCII): the whole font would be a fifth of what a first visit fetches.
font="$work/game-font.ttf"
mkdir -p "$work"
python3 - "$root" >"$work/game-font.txt" <<'PY'
import pathlib, sys
root = pathlib.Path(sys.argv[1])
letters = set(chr(c) for c in range(0x20, 0x7f))
for folder, kinds in (("assets", ("*.po", "*.pot", "*.yaml", "*.txt")), ("src", ("*.cpp", "*.h"))):
    for kind in kinds:
        for f in (root / folder).rglob(kind):
            letters.update(c for c in f.read_text(encoding="utf-8", errors="ignore") if ord(c) > 0x7f)
print("".join(sorted(letters)))
PY
pyftsubset "$(fc-match -f '%{file}' 'DejaVu Sans:bold')" --text-file="$work/game-font.txt" \
  --layout-features='*' --output-file="$font"
out="$root/build/web"
emcmake cmake -S "$root" -B "$work" -DCMAKE_BUILD_TYPE=Release -DPIECEPLAY_TESTS=OFF \
  -DPIECEPLAY_BENCH=OFF -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DPIECEPLAY_WEB_FONT_FILE="$font" >/dev/null
cmake --build "$work" -j"$jobs" --target pieceplay
rm -rf "$out" && mkdir -p "$out"
cp "$work"/pieceplay.js "$work"/pieceplay.wasm "$work"/pieceplay.data "$out/"
cp "$root"/web/manifest.webmanifest "$root"/web/icon.svg "$root"/web/sorry.svg "$root"/web/wait.svg "$out/"
# On a home screen the game has the icon it has on the desktop (web/icon.svg, edge to edge, is
# the splash and the shape a launcher may cut to its own mask).
cp "$root"/dist/icons/org.pieceplay.game.svg "$out/app-icon.svg"
for size in 256 512; do cp "$root/dist/icons/$size/org.pieceplay.game.png" "$out/app-icon-$size.png"; done
# The stored copy of the page changes with the build: a hash of what it serves. The page is told
# the name too (it keeps the files it fetched there), and each file's size (for its loading bar).
build_id="$(cat "$out"/* "$root"/web/index.html "$root"/web/sw.js | sha256sum | cut -c1-16)"
sed "s/@BUILD@/$build_id/" "$root/web/sw.js" >"$out/sw.js"
sed -e "s/@BUILD@/$build_id/" -e "s/@BYTES_JS@/$(stat -c%s "$out/pieceplay.js")/" \
  -e "s/@BYTES_WASM@/$(stat -c%s "$out/pieceplay.wasm")/" \
  -e "s/@BYTES_DATA@/$(stat -c%s "$out/pieceplay.data")/" "$root/web/index.html" >"$out/index.html"
# Each file beside its brotli and gzip copies, for a host that serves those as they are (the
# README says how): what crosses the wire then does not depend on the host compressing. A PNG is
# compressed already.
for f in "$out"/*; do
  case "$f" in *.png) continue ;; esac
  brotli -q 11 -k -f "$f"
  gzip -9 -k -n -f "$f"
done
echo "web.sh: the page is in $out ($(cat "$out"/!(*.br|*.gz) | wc -c) bytes, $(cat "$out"/*.br "$out"/*.png | wc -c) as brotli; serve it with: python3 -m http.server -d build/web)"
