#!/usr/bin/env bash
# Builds Qt's qtbase for Windows x64 with MinGW-w64 from Debian's qt6-base source (Debian's
# patches applied) and installs it into PREFIX: Core, Gui, Widgets, PrintSupport and Test,
# the windows, offscreen and minimal platform plugins.  About 45 minutes on two cores.
#   build-qt.sh SOURCE_DIR PREFIX BUILD_DIR
# The host's own Qt of the same version (qt6-base-dev-tools) supplies moc, rcc and uic.
set -euo pipefail
src=$1
prefix=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

cmake -S "$src" -B "$work" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
  -DFEATURE_pkg_config=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
  -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no \
  -DFEATURE_vulkan=OFF -DFEATURE_tabletevent=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF \
  -DFEATURE_fontconfig=OFF -DFEATURE_glib=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF \
  -DFEATURE_system_jpeg=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_doubleconversion=OFF \
  -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF \
  "${launcher[@]}"
# tabletevent off: Debian's source leaves out wintab.  direct2d stays at its default: without
# it Qt 6.4's PrintSupport and windows plugin miss DirectWrite symbols.  The bundled FreeType
# gives the offscreen platform its fonts (the command line draws charts with it).
cmake --build "$work" --parallel "${TAIYI_JOBS:-$(nproc)}"
cmake --install "$work"
