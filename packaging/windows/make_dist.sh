#!/usr/bin/env bash
# Makes the Windows release from a cross build: the installer
# dist/taiyi-VERSION-win64-setup.exe (taiyi.nsi) and the portable zip
# dist/taiyi-VERSION-win64-portable.zip.
#   make_dist.sh SOURCE_DIR BUILD_DIR VERSION VERSION_QUAD
set -euo pipefail
src=$1
build=$2
version=$3
quad=$4
here=$(cd "$(dirname "$0")" && pwd)
dist=$build/dist
stage=$dist/stage
rm -rf "$stage"
mkdir -p "$stage/install/bin" "$stage/install/share/taiyi" "$stage/licences"

# The licences and notices, read by the installer (UTF-8 with a byte-order mark).
{ printf '\xEF\xBB\xBF'; cat "$here/notices.txt"; } >"$stage/licences/notices.txt"
cp /usr/share/common-licenses/LGPL-3 "$stage/licences/LGPL-3.txt"
cp /usr/share/common-licenses/GPL-3 "$stage/licences/GPL-3.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licences/gcc-runtime-copyright.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$stage/licences/mingw-w64-copyright.txt"
jpeg_licence=$(find "$build/deps/src" -maxdepth 2 -path '*libjpeg-turbo-*/LICENSE.md' 2>/dev/null | head -1)
if [ -n "$jpeg_licence" ]; then
  cp "$jpeg_licence" "$stage/licences/libjpeg-turbo-LICENSE.txt"
else
  cp /usr/share/doc/libjpeg62-turbo/copyright "$stage/licences/libjpeg-turbo-LICENSE.txt"
fi

# The installed tree: bin\ with the programs and what they load, share\taiyi\ with the
# shipped data, licences\.
bin=$build/bin
for exe in taiyi taiyi-cli; do
  x86_64-w64-mingw32-strip -o "$stage/install/bin/$exe.exe" "$bin/$exe.exe"
done
cp "$bin"/*.dll "$bin/qt.conf" "$stage/install/bin/"
rm -f "$stage/install/bin/Qt6Test.dll"
cp -r "$bin/plugins" "$bin/translations" "$stage/install/bin/"
# Symbols are of no use to a user (libstdc++ alone shrinks from 23 MB to 2 MB).
find "$stage/install/bin" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
cp -r "$src/dat" "$src/skins" "$src/docs/manual" "$stage/install/share/taiyi/"
cp -r "$stage/licences" "$stage/install/"

# The portable folder: the programs with an empty dat\ beside them, so that the program keeps
# the user's files there (and converts an old release's dat\taiYi.dat when unpacked over that
# release's folder); the shipped data in share\taiyi\, apart from anything of the user's.
portable=$stage/portable/taiyi-$version-win64
mkdir -p "$portable/dat" "$portable/share"
cp -r "$stage/install/bin/." "$portable/"
cp -r "$stage/install/share/taiyi" "$portable/share/"
cp -r "$stage/licences" "$portable/"
rm -f "$dist/taiyi-$version-win64-portable.zip"
(cd "$stage/portable" && zip -qr -9 "$dist/taiyi-$version-win64-portable.zip" "taiyi-$version-win64")

# The installer's file lists: what it installs, and what its uninstaller removes (only
# those files, so that anything else in the folder stays).
files=$stage/files.nsh
unfiles=$stage/unfiles.nsh
: >"$files"
: >"$unfiles"
(cd "$stage/install" && find . -type d | sort) | while read -r dir; do
  win=${dir#./}
  win=${win//\//\\}
  [ "$dir" = . ] && win=""
  echo "SetOutPath \"\$INSTDIR${win:+\\$win}\"" >>"$files"
  (cd "$stage/install/$dir" && find . -maxdepth 1 -type f | sort) | while read -r f; do
    name=${f#./}
    echo "File \"$stage/install/${dir#./}/$name\"" | sed 's|/\./|/|; s|install//|install/|' >>"$files"
    echo "Delete \"\$INSTDIR${win:+\\$win}\\$name\"" >>"$unfiles"
  done
done
(cd "$stage/install" && find . -mindepth 1 -type d | sort -r) | while read -r dir; do
  win=${dir#./}
  echo "RMDir \"\$INSTDIR\\${win//\//\\}\"" >>"$unfiles"
done
size_kb=$(du -sk "$stage/install" | cut -f1)

makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DVERSION_QUAD="$quad" \
  -DSTAGE="$stage" -DICON="$here/taiyi.ico" -DSIZE_KB="$size_kb" \
  -DOUTFILE="$dist/taiyi-$version-win64-setup.exe" "$here/taiyi.nsi"
echo "installed size: $size_kb KiB"
