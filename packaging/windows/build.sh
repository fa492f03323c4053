#!/usr/bin/env bash
# Makes the Windows x64 release on Debian 12 with one command:
#   packaging/windows/build.sh            programs, tests, installer and portable zip
#   packaging/windows/build.sh --no-dist  programs and tests only
# Installs the Debian packages it needs; gets Qt for MinGW from $TAIYI_WINDOWS_QT (an installed
# prefix or a .tar.xz of one), else from the cached build in ../shared/windows/ beside the
# repository, else builds it from Debian's qt6-base source (build-qt.sh, about 45 minutes on
# two cores); builds SQLite and libjpeg-turbo from Debian's sources and GoogleTest from
# Debian's googletest; then cross-builds everything into build-windows/.
# Dependencies are kept in $TAIYI_WINDOWS_DEPS (default build-windows/deps), so a rerun only
# rebuilds the program.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${TAIYI_WINDOWS_BUILD:-$root/build-windows}
deps=${TAIYI_WINDOWS_DEPS:-$out/deps}
jobs=${TAIYI_JOBS:-$(nproc)}
dist=1
[ "${1:-}" = "--no-dist" ] && dist=0

say() { printf '== %s\n' "$*" >&2; }

# --- Debian packages -------------------------------------------------------------------
packages=(
  g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev wine64 nsis zip
  cmake ninja-build ccache tcl dpkg-dev xz-utils
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  libcli11-dev nlohmann-json3-dev googletest
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  say "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

mkdir -p "$deps"
prefix=$deps/prefix
toolchain=$here/mingw-w64-x86_64.cmake
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# --- Debian source packages, through a private list so the system's lists stay as they are
apt_private=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$deps/apt/sources"
             -o "Dir::State::Lists=$deps/apt/lists" -o "Dir::Cache=$deps/apt/cache")
debian_source() {  # debian_source PACKAGE: unpacks it (Debian's patches applied) once
  local package=$1 dir
  dir=$(find "$deps/src" -maxdepth 1 -type d -name "$package-[0-9]*" 2>/dev/null | head -1)
  if [ -z "$dir" ]; then
    if [ ! -f "$deps/apt/updated" ]; then  # a stamp: an update cut short is done again
      mkdir -p "$deps/apt/sources" "$deps/apt/lists/partial" "$deps/apt/cache/archives/partial"
      sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/*.sources >"$deps/apt/sources/src.sources"
      apt-get "${apt_private[@]}" update -q >&2
      touch "$deps/apt/updated"
    fi
    mkdir -p "$deps/src/download"
    (cd "$deps/src/download" && apt-get "${apt_private[@]}" source --download-only -q "$package" >&2)
    local dsc
    dsc=$(ls -t "$deps/src/download/${package}_"*.dsc | head -1)
    (cd "$deps/src" && dpkg-source -x "$dsc" >&2)
    dir=$(find "$deps/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -1)
  fi
  echo "$dir"
}

# --- Qt -----------------------------------------------------------------------------------
qt=$deps/qt-mingw
if [ -n "${TAIYI_WINDOWS_QT:-}" ]; then
  if [ -d "$TAIYI_WINDOWS_QT" ]; then
    qt=$TAIYI_WINDOWS_QT
  elif [ ! -f "$qt/.from" ] || [ "$(cat "$qt/.from")" != "$TAIYI_WINDOWS_QT" ]; then
    say "unpacking $TAIYI_WINDOWS_QT"
    rm -rf "$qt" && tar -xJf "$TAIYI_WINDOWS_QT" -C "$deps"
    echo "$TAIYI_WINDOWS_QT" >"$qt/.from"
  fi
elif [ ! -f "$qt/lib/cmake/Qt6/Qt6Config.cmake" ]; then
  cached=$(cd "$root/.." && pwd)/shared/windows/qt-6.4.2-mingw-x86_64.tar.xz
  if [ -f "$cached" ]; then
    say "unpacking the cached Qt $cached"
    tar -xJf "$cached" -C "$deps"
  else
    say "building Qt for MinGW from Debian's qt6-base source (about 45 minutes)"
    "$here/build-qt.sh" "$(debian_source qt6-base)" "$qt" "$deps/qt-build"
  fi
fi

# --- SQLite: the amalgamation made from Debian's source, compiled with Debian's options ----
if [ ! -f "$prefix/lib/libsqlite3.a" ]; then
  src=$(debian_source sqlite3)
  say "building SQLite from $src"
  work=$deps/sqlite-build
  rm -rf "$work" && mkdir -p "$work"
  (cd "$work" && "$src/configure" --quiet >/dev/null && make -s sqlite3.c >/dev/null)
  mkdir -p "$prefix/include" "$prefix/lib"
  x86_64-w64-mingw32-gcc-posix -O2 -c "$work/sqlite3.c" -o "$work/sqlite3.o" \
    -DSQLITE_SECURE_DELETE -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_ENABLE_FTS3 \
    -DSQLITE_ENABLE_FTS3_PARENTHESIS -DSQLITE_ENABLE_FTS5 -DSQLITE_ENABLE_RTREE=1 \
    -DSQLITE_ENABLE_UNLOCK_NOTIFY -DSQLITE_ENABLE_DBSTAT_VTAB -DSQLITE_ENABLE_MATH_FUNCTIONS \
    -DSQLITE_SOUNDEX=1 -DSQLITE_MAX_VARIABLE_NUMBER=250000 -DSQLITE_MAX_SCHEMA_RETRY=25 \
    -DSQLITE_ENABLE_UPDATE_DELETE_LIMIT -DSQLITE_THREADSAFE=1 -DSQLITE_DEFAULT_FOREIGN_KEYS=0
  x86_64-w64-mingw32-ar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
  cp "$work/sqlite3.h" "$work/sqlite3ext.h" "$prefix/include/"
fi

# --- libjpeg-turbo, static ------------------------------------------------------------------
if [ ! -f "$prefix/lib/libjpeg.a" ]; then
  src=$(debian_source libjpeg-turbo)
  say "building libjpeg-turbo from $src"
  simd=OFF
  command -v nasm >/dev/null && simd=ON
  cmake -S "$src" -B "$deps/jpeg-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DENABLE_SHARED=OFF \
    -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=$simd "${launcher[@]}" >/dev/null
  cmake --build "$deps/jpeg-build" -j"$jobs" >/dev/null
  cmake --install "$deps/jpeg-build" >/dev/null
fi

# --- GoogleTest, from Debian's googletest sources ---------------------------------------------
if [ ! -f "$prefix/lib/libgtest.a" ]; then
  say "building GoogleTest"
  cmake -S /usr/src/googletest -B "$deps/gtest-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "${launcher[@]}" >/dev/null
  cmake --build "$deps/gtest-build" -j"$jobs" >/dev/null
  cmake --install "$deps/gtest-build" >/dev/null
fi

# --- Header-only libraries: Debian's headers, with package files that name only them ---------
if [ ! -f "$prefix/lib/cmake/CLI11/CLI11Config.cmake" ]; then
  mkdir -p "$prefix/include" "$prefix/lib/cmake/CLI11" "$prefix/lib/cmake/nlohmann_json"
  cp -r /usr/include/CLI /usr/include/nlohmann "$prefix/include/"
  for package in CLI11:CLI11 nlohmann_json:nlohmann_json; do
    name=${package%%:*}
    cat >"$prefix/lib/cmake/$name/${name}Config.cmake" <<EOF
if(NOT TARGET $name::${package##*:})
  add_library($name::${package##*:} INTERFACE IMPORTED)
  set_target_properties($name::${package##*:} PROPERTIES
                        INTERFACE_INCLUDE_DIRECTORIES "\${CMAKE_CURRENT_LIST_DIR}/../../../include")
endif()
EOF
  done
fi

# --- The program --------------------------------------------------------------------------------
say "building the program in $out"
cmake -S "$root" -B "$out" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release "-DTAIYI_WINDOWS_PREFIXES=$qt;$prefix" \
  "-DCMAKE_PREFIX_PATH=$qt;$prefix" -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  "-DTAIYI_WINDOWS_QT_DIR=$qt" "${launcher[@]}" >/dev/null
cmake --build "$out" -j"$jobs"

if ((dist)); then
  say "making the installer and the portable zip"
  cmake --build "$out" --target windows_dist
  ls -l "$out/dist"
fi
