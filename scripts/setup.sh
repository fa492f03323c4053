#!/usr/bin/env bash
# Installs every Debian package the program needs, then configures and builds it.
# Safe to run again: installed packages are kept and the build is incremental.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  g++ cmake make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsqlite3-dev sqlite3 libjpeg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev nlohmann-json3-dev libicu-dev unicode-data
  fonts-noto-cjk fontconfig xvfb xauth openbox x11-apps xdotool qt6-translations-l10n
  desktop-file-utils appstream dpkg-dev librsvg2-bin ccache poppler-utils clang-format
  bash-completion zsh fish locales
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q "${missing[@]}"
fi

# The MCP client test drives the server with the official TypeScript SDK from the npm
# registry, at the version tests/mcp/package-lock.json pins.
# A machine with Node from elsewhere (it brings npm) keeps it.
if ! command -v npm >/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q nodejs npm
fi
(cd tests/mcp && npm ci --no-audit --no-fund --loglevel=error)

build=${TAIYI_BUILD_DIR:-build}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# TAIYI_WERROR=1 (as CI sets it) makes compiler warnings errors.
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DTAIYI_WERROR="$([ -n "${TAIYI_WERROR:-}" ] && echo ON || echo OFF)"
cmake --build "$build" -j"$(nproc)"
