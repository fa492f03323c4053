#!/usr/bin/env bash
# Runs every Windows test program of the cross build under Wine and ends with a line
# "N passed, M failed" (tests; a program that dies counts as one failure).
#   scripts/test-windows.sh                   every test program in build-windows/bin
#   scripts/test-windows.sh store_tests ...   only these (GoogleTest arguments may follow --)
# Build first with packaging/windows/build.sh.  Wine gets a prefix of its own under
# build-windows/wine, so the user's ~/.wine is never touched.  Logs: build-windows/test-logs/.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${TAIYI_WINDOWS_BUILD:-$PWD/build-windows}
bin=$build/bin
wine=${WINE:-$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)}
export WINEPREFIX=${WINEPREFIX:-$build/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
logs=$build/test-logs
mkdir -p "$logs"

programs=()
extra=()
while (($#)); do
  if [ "$1" = "--" ]; then
    shift
    extra=("$@")
    break
  fi
  programs+=("$1")
  shift
done
if ((${#programs[@]} == 0)); then
  for exe in "$bin"/*_tests.exe "$bin"/*_fuzz.exe; do
    [ -f "$exe" ] && programs+=("$(basename "$exe" .exe)")
  done
fi
if ((${#programs[@]} == 0)); then
  echo "no test programs in $bin: run packaging/windows/build.sh first" >&2
  exit 2
fi

# One Wine server for all the runs (starting one costs seconds).
[ -d "$WINEPREFIX" ] || "$wine" wineboot --init >/dev/null 2>&1
"${wine%/*}/wineserver" -p 2>/dev/null || wineserver -p 2>/dev/null || true

# Windows paths of the build (Wine's Z: drive is the root of the Linux file system).
winpath() { printf 'Z:%s' "${1//\//\\}"; }

passed=0
failed=0
broken=()
for name in "${programs[@]}"; do
  exe=$bin/$name.exe
  log=$logs/$name.log
  start=$(date +%s)
  if [[ $name == *_fuzz ]]; then
    # A fuzz target replays its seed corpus: one test.
    corpus=fuzz/corpus/${name%_fuzz}
    [ -d "$corpus" ] || corpus=tests/data/${name%_fuzz}
    timeout 1800 "$wine" "$exe" "$(winpath "$PWD/$corpus")" >"$log" 2>&1
    code=$?
    if ((code == 0)); then
      ((passed += 1))
    else
      ((failed += 1))
      broken+=("$name")
    fi
  else
    # Wine does not hand QT_* variables to the program: cmd sets it inside.  Drawing tests
    # get the system's fonts as taiyi-cli.exe does (on Windows the offscreen platform knows
    # only Qt's own font folder); the window tests keep the offscreen platform.
    platform=minimal:enable_fonts
    [ "$name" = ui_tests ] && platform=offscreen
    timeout 3600 "$wine" cmd /c "set QT_QPA_PLATFORM=$platform&& $(winpath "$exe") --gtest_brief=1 ${extra[*]:-}" \
      >"$log" 2>&1
    code=$?
    ok=$(grep -a -o '\[  PASSED  \] [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')
    bad=$(grep -a -o '\[  FAILED  \] [0-9]* test' "$log" | tail -1 | grep -o '[0-9]*' | head -1)
    ok=${ok:-0}
    bad=${bad:-0}
    if ((code != 0 && bad == 0)); then
      bad=1  # ended without a result: a crash, a hang or a start failure
    fi
    ((passed += ok))
    ((failed += bad))
    ((bad > 0)) && broken+=("$name")
  fi
  printf '%-22s %s  (%ss)\n' "$name" "$( ((code == 0)) && echo ok || echo "FAILED (exit $code, log $log)")" \
    "$(($(date +%s) - start))"
done

((${#broken[@]})) && echo "failing programs: ${broken[*]}"
echo "$passed passed, $failed failed"
((failed == 0))
