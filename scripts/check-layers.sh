#!/usr/bin/env bash
# Checks the layering of the sources: which folder may include which, and that the computation
# and the store stay free of Qt. Prints every include that breaks a rule.
#   calendar  -> calendar                      platform -> platform
#   chart     -> calendar, chart, platform     (chart/draw may use QtGui besides)
#   store     -> calendar, chart, platform, store (not chart/draw)
#   cli       -> everything but ui             ui -> everything but cli
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
# check FOLDER ALLOWED-REGEX [EXCLUDED-SUBFOLDER]: the project's includes outside the allowed
# folders, and any Qt include (QtGui is allowed only in chart/draw).
check() {
  local folder=$1 allowed=$2 skip=${3:-}
  local watched='#include ("[a-z_]+/|<Q)'
  [ "$folder" = chart/draw ] && watched='#include "[a-z_]+/'
  local hits
  hits=$(grep -rnE "$watched" "$folder" --include='*.cpp' --include='*.h' \
           ${skip:+--exclude-dir="$skip"} | grep -vE "#include \"($allowed)/" || true)
  if [ -n "$hits" ]; then
    echo "$hits"
    status=1
  fi
}
check calendar 'calendar'
check platform 'platform'
check chart 'calendar|chart|platform' draw
check chart/draw 'calendar|chart|platform'
check store 'calendar|chart|platform|store'
grep -rn '#include "chart/draw/' store && status=1
grep -rnE '#include "ui/' cli && status=1
grep -rnE '#include "cli/' ui && status=1
exit $status
