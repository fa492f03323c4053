#!/usr/bin/env bash
# Checks that the hand-written C++ sources are formatted as .clang-format says; lists the files
# that are not. The data tables (generated or typed from published tables) are left as laid out.
#   scripts/check-format.sh          check
#   scripts/check-format.sh --fix    format them in place
set -euo pipefail
cd "$(dirname "$0")/.."

data_tables=(calendar/astro_tables.h calendar/era_table.cpp calendar/lunar_fit_tables.h
             store/pinyin_table.cpp)
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -vxF -f <(printf '%s\n' "${data_tables[@]}"))
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
bad=()
for f in "${files[@]}"; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if ((${#bad[@]})); then
  printf '%s\n' "${bad[@]}"
  echo "These files differ from .clang-format: scripts/check-format.sh --fix formats them." >&2
  exit 1
fi
