#!/usr/bin/env bash
# Puts what the Windows programs load beside them in BIN: Qt's DLLs and plugins, the MinGW
# runtime DLLs, Qt's Chinese texts and a qt.conf that points Qt at them.
#   copy_runtime.sh QT_PREFIX BIN
set -euo pipefail
qt=$1
bin=$2
mkdir -p "$bin/plugins" "$bin/translations"
copy() { cp -u "$@"; }

for module in Core Gui Widgets PrintSupport Test; do
  copy "$qt/bin/Qt6$module.dll" "$bin/"
done
for plugin in platforms/qwindows platforms/qoffscreen platforms/qminimal \
              styles/qwindowsvistastyle imageformats/qico imageformats/qjpeg imageformats/qgif; do
  mkdir -p "$bin/plugins/$(dirname "$plugin")"
  copy "$qt/plugins/$plugin.dll" "$bin/plugins/$(dirname "$plugin")/"
done
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
copy "$gcc_dir/libstdc++-6.dll" "$gcc_dir/libgcc_s_seh-1.dll" "$bin/"
copy /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$bin/"
# Qt's own texts (standard buttons, dialogs) in Chinese: Debian's file of the same Qt version.
copy /usr/share/qt6/translations/qtbase_zh_CN.qm "$bin/translations/"
cat >"$bin/qt.conf" <<'CONF'
[Paths]
Prefix = .
Plugins = plugins
Translations = translations
CONF
