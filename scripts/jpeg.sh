#!/usr/bin/env bash
# Cross-builds the JPEG library for the player: libjpeg-turbo from Debian's
# source package, its libjpeg 6.2 interface, static and without SIMD, into
# jpeg/ of the build tree (include/ and lib/libjpeg.a). Done once per build
# tree; a second run finds the library and does nothing.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/wine-env.sh"
out="$VRS_BUILD_DIR/jpeg"
[ -f "$out/lib/libjpeg.a" ] && exit 0

work="$out/work"
rm -rf "$work"
mkdir -p "$work"
echo "jpeg: fetching and cross-building libjpeg-turbo"
# apt warns when its sandbox user cannot reach the folder; the log keeps that.
(cd "$work" && apt-get source --download-only -q libjpeg-turbo >"$work/fetch.log" 2>&1) || { cat "$work/fetch.log"; exit 1; }
tar -xzf "$(ls "$work"/libjpeg-turbo_*.orig.tar.gz | head -n 1)" -C "$work"
source_dir="$(ls -d "$work"/libjpeg-turbo-*/ | head -n 1)"
cmake -S "$source_dir" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$VRS_ROOT/cmake/mingw-i686.cmake" \
      -DCMAKE_INSTALL_PREFIX="$work/unused" -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
      >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
cmake --build "$work/build" --target jpeg-static -j4 >"$work/build.log" 2>&1 || { tail -n 30 "$work/build.log"; exit 1; }

mkdir -p "$out/include" "$out/lib"
cp "$source_dir"/jpeglib.h "$source_dir"/jmorecfg.h "$source_dir"/jerror.h "$work/build/jconfig.h" "$out/include/"
# The library last, so that a build cut short is made again.
cp "$work/build/libjpeg.a" "$out/lib/libjpeg.a.new"
mv "$out/lib/libjpeg.a.new" "$out/lib/libjpeg.a"
rm -rf "$work"
