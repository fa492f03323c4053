#!/usr/bin/env bash
# Checks that taiyi-cli.exe under Wine prints byte for byte what the Linux taiyi-cli prints:
# a varied chart --batch of 2,400 requests (BC years, lunar dates with leap months, places,
# settings, flows, bad lines), the calendar commands, chart outputs (text, JSON, RTF, HTML),
# and a case add/list/show/dump/backup/restore round trip with Chinese names.  Also times
# 2,000 life charts in one process on both.  Ends with "N same, M different".
#   scripts/compare-windows-cli.sh
# Needs build/bin/taiyi-cli (scripts/setup.sh) and build-windows/bin/taiyi-cli.exe
# (packaging/windows/build.sh).
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
linux=${TAIYI_LINUX_CLI:-$root/build/bin/taiyi-cli}
windows_build=${TAIYI_WINDOWS_BUILD:-$root/build-windows}
exe=$windows_build/bin/taiyi-cli.exe
wine=${WINE:-$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)}
export WINEPREFIX=${WINEPREFIX:-$windows_build/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
for f in "$linux" "$exe"; do
  [ -x "$f" ] || [ -f "$f" ] || { echo "missing $f" >&2; exit 2; }
done
[ -d "$WINEPREFIX" ] || "$wine" wineboot --init >/dev/null 2>&1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Both programs see the same paths: Wine reads /x/y as \x\y on drive Z:, the Linux root.
data=$work/data
mkdir -p "$work/linux" "$work/windows"

# --- the batch: a fixed pseudo-random spread of requests ------------------------------------
awk 'BEGIN {
  seed = 20240521
  split("命局 年局 月局 日局 时局", kinds, " ")
  split("年 月 日 时", flows, " ")
  split("北京 上海 广东:广州 四川:成都 新疆:乌鲁木齐 黑龙江:哈尔滨", places, " ")
  split("张三 李四 欧阳修 王 诸葛亮 Anna", names, " ")
  for (i = 1; i <= 2400; i++) {
    seed = (seed * 1103515245 + 12345) % 2147483648; r = seed
    year = (r % 4000) - 1500; if (year == 0) year = 1
    if (i % 7 == 0) year = -(r % 3000) - 1
    month = int(r / 4000) % 12 + 1; day = int(r / 48000) % 28 + 1
    hour = int(r / 1344000) % 24; minute = int(r / 32256000) % 60
    line = sprintf("{\"kind\": \"%s\", \"date\": \"%d-%02d-%02d\", \"time\": \"%02d:%02d\"", kinds[i % 5 + 1], year, month, day, hour, minute)
    if (i % 3 == 0) line = line ", \"female\": true"
    if (i % 4 == 0) line = line sprintf(", \"name\": \"%s\"", names[i % 6 + 1])
    if (i % 5 == 0) { line = line ", \"lunar\": true"; if (i % 10 == 0) line = line ", \"leap\": true" }
    if (i % 6 == 0) { split(places[i % 6 + 1], p, ":"); line = line sprintf(", \"province\": \"%s\"", p[1]); if (p[2] != "") line = line sprintf(", \"city\": \"%s\"", p[2]) }
    if (i % 11 == 0) line = line sprintf(", \"lon\": %.2f, \"lat\": %.2f", (r % 36000) / 100.0 - 180, (r % 18000) / 100.0 - 90)
    if (i % 8 == 0) line = line sprintf(", \"set\": {\"iDate\": %d, \"iMingJu\": %d, \"zishi\": %d}", i % 3, i % 2, (i / 8) % 2)
    if (i % 5 == 1 && i % 5 != 0) line = line sprintf(", \"kind\": 0, \"flow\": \"%s\", \"flowDate\": \"%d-%02d-01\"", flows[i % 4 + 1], year + 30, month)
    line = line "}"
    if (i % 97 == 0) line = "{\"date\": \"2024-13-45\"}"
    if (i % 101 == 0) line = "not json at all"
    if (i % 103 == 0) line = "{\"kind\": \"无此局\"}"
    if (i % 107 == 0) line = "{\"date\": \"10000-01-01\"}"
    if (i % 109 == 0) line = ""
    print line
  }
}' >"$work/batch.jsonl"
awk 'BEGIN { for (i = 0; i < 2000; i++) printf "{\"date\": \"%d-%02d-%02d\", \"time\": \"%02d:30\", \"female\": %s}\n", 1900 + i % 120, i % 12 + 1, i % 28 + 1, i % 24, (i % 2 ? "true" : "false") }' >"$work/life.jsonl"

# --- the commands: one per line, run with the same data folder on both ---------------------
cat >"$work/commands.txt" <<EOF
chart --batch $work/batch.jsonl
chart --batch $work/batch.jsonl --set iDate=1 --set iJiNian=1
chart --date -2070-03-05 --time 08:10 --json
chart --date 2023-02-10 --lunar --leap --time 23:40 --female --name 欧阳修 --json
chart --date 1984-03-15 --time 10:30 --province 广东 --city 广州 --text
chart --date 1984-03-15 --time 10:30 --flow 年 --flow-date 2024-06-01 --text
chart --date 1984-03-15 --time 10:30 --kind 时局 --rtf -
chart --date 1984-03-15 --time 10:30 --html -
chart --date 2024-02-30
lunar 2024-02-10
lunar -104-06-15 --json
solar 2023-02-10 --leap
solar 2020-04-01 --leap --json
terms 2024
terms -721 --json
days 2024-01-20 2024-02-20
pillars "2024-02-04 16:27"
pillars "2024-05-17 23:30" --zishi --json
era 1644
era -140 --json
reverse-pillars 甲辰 丙寅 戊戌 庚申 --from 1900
pinyin 张三丰欧阳修 --full
pinyin 重庆长安 --json
case categories
case add --name 张三 --date 1990-05-12 --time 23:30 --category 家人 --comment 好人一生平安
case add --name 欧阳修 --date -1000-01-01 --time 00:10 --female --category 文学家 --comment 醉翁亭记
case add --name 李四 --date 2020-04-01 --lunar --leap --category 朋友
case list
case show 2
case show 2 --json
case find 欧阳
case dump
case backup $work/backup
case remove 1
case list
case restore $work/backup/*
case list
case dump
EOF

same=0
different=0
run_linux() { "$linux" --data-dir "$data" "$@"; }
run_windows() { "$wine" "$exe" --data-dir "$data" "$@"; }
run_all() {  # run_all RUNNER OUT: every command against a fresh data folder
  local runner=$1 out=$2 n=0
  rm -rf "$data" "$work/backup"
  mkdir -p "$data"
  while IFS= read -r line; do
    n=$((n + 1))
    eval "set -- $line"
    "$runner" "$@" >"$out/$n.out" 2>"$out/$n.err" </dev/null
    echo $? >"$out/$n.code"
  done <"$work/commands.txt"
}
run_all run_linux "$work/linux"
run_all run_windows "$work/windows"

n=0
while IFS= read -r line; do
  n=$((n + 1))
  label=$line
  # A backup folder is named after the moment it was made: that moment is left out.
  for side in linux windows; do
    sed -i 's/[0-9]*年[0-9]*月[0-9]*日[0-9]*时[0-9]*分[0-9]*秒/(moment)/g' "$work/$side/$n.out" "$work/$side/$n.err"
  done
  if cmp -s "$work/linux/$n.out" "$work/windows/$n.out" && cmp -s "$work/linux/$n.err" "$work/windows/$n.err" &&
    cmp -s "$work/linux/$n.code" "$work/windows/$n.code"; then
    same=$((same + 1))
  else
    different=$((different + 1))
    echo "DIFFERENT: ${label:0:100}"
    diff <(head -c 2000 "$work/linux/$n.out"; cat "$work/linux/$n.err") \
      <(head -c 2000 "$work/windows/$n.out"; cat "$work/windows/$n.err") | head -8
  fi
done <"$work/commands.txt"
lines=$(wc -l <"$work/linux/1.out")
echo "batch: $lines result lines, exit $(cat "$work/linux/1.code") on Linux, $(cat "$work/windows/1.code") under Wine"

# --- speed: 2,000 life charts in one process ------------------------------------------------
rm -rf "$data" && mkdir -p "$data"
t0=$(date +%s.%N)
"$linux" --data-dir "$data" chart --batch "$work/life.jsonl" >/dev/null
t1=$(date +%s.%N)
"$wine" "$exe" --data-dir "$data" chart --batch "$work/life.jsonl" >/dev/null
t2=$(date +%s.%N)
"$wine" "$exe" --data-dir "$data" lunar 2024-01-01 >/dev/null
t3=$(date +%s.%N)
awk -v a="$t0" -v b="$t1" -v c="$t2" -v d="$t3" 'BEGIN {
  printf "2000 life charts: Linux %.2f s, Wine %.2f s (of which %.2f s starting a program under Wine): %.2fx\n",
    b - a, c - b, d - c, (c - b) / (b - a) }'

echo "$same same, $different different"
((different == 0))
