#!/usr/bin/env bash
# Installs the Windows installer silently under Wine (for the current user, then in place over
# itself as an upgrade), charts and stores a case with a Chinese name with the installed
# taiyi-cli.exe, backs the store up and restores it, uninstalls silently, and checks that the
# program is gone and the user's cases are still there.  Also runs taiyi-cli.exe from the
# unpacked portable zip, which must keep its files beside itself.
#   packaging/windows/install_test.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build-windows}
build=$(cd "$build" && pwd)
wine=${WINE:-$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
setup=$(ls "$build"/dist/taiyi-*-win64-setup.exe | head -1)
zip=$(ls "$build"/dist/taiyi-*-win64-portable.zip | head -1)

work=$(mktemp -d)
trap 'WINEPREFIX=$work/prefix "${wine%/*}/wineserver" -k 2>/dev/null; rm -rf "$work"' EXIT
# A Wine prefix of its own: a fresh "machine" with one user.
export WINEPREFIX=$work/prefix
"$wine" wineboot --init >/dev/null 2>&1
"${wine%/*}/wineserver" -w  # wineboot ends before the new prefix is ready
user_dir=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -1)
programs=$user_dir/AppData/Local/Programs/Taiyi
appdata=$user_dir/AppData/Roaming/taiyi
fail() { echo "FAILED: $*" >&2; exit 1; }

"$wine" "$setup" /S
[ -f "$programs/bin/taiyi.exe" ] || fail "taiyi.exe was not installed in $programs/bin"
[ -f "$programs/share/taiyi/dat/dili.ini" ] || fail "the shipped data was not installed"
[ -f "$programs/uninstall.exe" ] || fail "no uninstaller"
cli=$programs/bin/taiyi-cli.exe

"$wine" "$cli" case add --name 张三丰 --date 1247-04-09 --time 10:00 --category 家人 --comment 太极 >/dev/null
[ -f "$appdata/dat/TaiYi.db" ] || fail "the case was not stored in %APPDATA%\\taiyi"
[ ! -e "$programs/bin/dat" ] || fail "the installed program made dat\\ beside itself"
shown=$("$wine" "$cli" case show 1)
grep -q 张三丰 <<<"$shown" || fail "case show: $shown"
"$wine" "$cli" chart --case 1 --json | grep -q '"name": "张三丰"' || fail "chart of the stored case"
"$wine" "$cli" case backup 'C:\备份' >/dev/null
"$wine" "$cli" case remove 1 >/dev/null
backup=$(ls "$WINEPREFIX/drive_c/备份")  # the backup is a dated folder inside
"$wine" "$cli" case restore "C:\\备份\\$backup" >/dev/null
"$wine" "$cli" case list | grep -q 张三丰 || fail "the restored store lacks the case"

# An upgrade in place: the installer run again over the installed program.
"$wine" "$setup" /S
[ -f "$programs/bin/taiyi.exe" ] || fail "the upgrade lost taiyi.exe"
"$wine" "$cli" case list | grep -q 张三丰 || fail "the upgrade lost the case"

"$wine" "$programs/uninstall.exe" /S _?="$(printf 'C:\\users\\%s\\AppData\\Local\\Programs\\Taiyi' "$(basename "$user_dir")")"
[ ! -e "$programs/bin/taiyi.exe" ] || fail "the uninstaller left taiyi.exe"
[ -f "$appdata/dat/TaiYi.db" ] || fail "the uninstaller removed the user's cases"
comments=$(ls "$appdata/TaiYi_f" | wc -l)
((comments == 1)) || fail "the user's comment files: $comments"

# The portable zip: unpacked anywhere, it keeps its files in dat\ beside itself.
mkdir -p "$work/usb"
(cd "$work/usb" && unzip -q "$zip")
portable=$(ls -d "$work"/usb/taiyi-*-win64)
"$wine" "$portable/taiyi-cli.exe" case add --name 李四 --category 家人 >/dev/null
[ -f "$portable/dat/TaiYi.db" ] || fail "the portable program did not keep its cases beside itself"

echo "installer: installed, upgraded, charted, stored, backed up, restored, uninstalled (user data kept); portable zip: ok"
