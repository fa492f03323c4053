#!/usr/bin/env bash
# Two programs on one case store, for the figures of the store's notes (minutes, not in CI):
#  1. two taiyi-cli writers adding N cases each, all with the same name and minute: cases
#     stored, adds that failed, cases whose comment file holds another case's comment;
#  2. N adds while another taiyi-cli compacts the store over and over (each compaction making
#     its automatic backup first): acknowledged adds lost, backups kept;
#  3. N adds while another taiyi-cli audits every chart over and over: acknowledged adds lost,
#     cases left without a fingerprint.
#  4. two writers moving 20 cases into the trash and back while they save new comments over
#     them: cases lost or doubled, comment files without a case, comments mixed up.
#  5. two writers on the judgements of one case, N each: every acknowledged add, settle and
#     remove found in the store (one line per operation).
#   scripts/store_stress.sh [path of taiyi-cli] [N, default 500]
# Needs the sqlite3 program to fill the second store quickly.
set -euo pipefail
cli=$(realpath "${1:-build/bin/taiyi-cli}")
n=${2:-500}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# How many cases of the store in folder $1 have a comment file whose text is not their own.
mixed_up() {
  local mixed=0 id show remark comment
  for id in $("$cli" --data-dir "$1" case list | cut -f1); do
    show=$("$cli" --data-dir "$1" case show "$id")
    remark=$(grep '^remarkText: ' <<<"$show" | cut -d' ' -f2-)
    comment=$(grep '^comment: ' <<<"$show" | cut -d' ' -f2-)
    [ "$remark" = "$comment" ] || mixed=$((mixed + 1))
  done
  echo "$mixed"
}

echo "== two writers, $n adds each, same name and minute"
d=$work/same
"$cli" --data-dir "$d" case categories >/dev/null
for w in A B; do
  (for i in $(seq 1 "$n"); do
    if "$cli" --data-dir "$d" case add --name 同名 --date 1990-05-12 --time 10:00 \
        --category 家人 --comment "$w$i" >/dev/null 2>>"$work/err$w"; then echo ok; else echo no; fi
  done >"$work/out$w") &
done
wait
acked=$(cat "$work/outA" "$work/outB" | grep -c '^ok' || true)
failed=$(cat "$work/outA" "$work/outB" | grep -c '^no' || true)
stored=$("$cli" --data-dir "$d" case list | wc -l)
mixed=$(mixed_up "$d")
files=$(find "$d/TaiYi_f" -type f | wc -l)
echo "adds acknowledged: $acked  failed: $failed  cases stored: $stored  comment files: $files  comments mixed up: $mixed"
sort "$work/errA" "$work/errB" | uniq -c | head -5

echo "== $n adds during repeated compaction (600 ids, every sixth deleted, to start with)"
d=$work/compact
"$cli" --data-dir "$d" case categories >/dev/null
sqlite3 "$d/dat/TaiYi.db" "with recursive k(i) as (select 1 union all select i + 1 from k where i < 600)
  insert into case_data select i, '旧' || i, 1, '家人', 1990, '5 12 10 0', '0 0', '0 0', '',
  '120.000000 30.000000 8', '旧' || i, '0', ' ', 'x' from k;
  delete from case_data where id % 6 = 0; update case_extra set primaryId = 600;"
(for i in $(seq 1 "$n"); do
  if "$cli" --data-dir "$d" case add --name "新$i" --category 家人 --comment "评$i" \
      >/dev/null 2>>"$work/errAdd"; then echo "$i"; fi
done >"$work/acked"; touch "$work/adds.done") &
compactions=0
compacted=0
while [ ! -f "$work/adds.done" ]; do
  compactions=$((compactions + 1))
  if "$cli" --data-dir "$d" case compact --yes >/dev/null 2>>"$work/errCompact"; then
    compacted=$((compacted + 1))
  fi
done
wait
lost=0
names=$(sqlite3 "$d/dat/TaiYi.db" "select name from case_data where name like '新%';")
while read -r i; do
  grep -qx "新$i" <<<"$names" || lost=$((lost + 1))
done <"$work/acked"
echo "adds acknowledged: $(wc -l <"$work/acked")  lost: $lost  compactions run: $compactions  succeeded: $compacted"
echo "automatic backups kept: $("$cli" --data-dir "$d" case backups | wc -l)"
sort "$work/errAdd" "$work/errCompact" 2>/dev/null | { grep -v 进度 || true; } | uniq -c | head -5

echo "== two writers on the trash and the versions, $n rounds each, 20 cases"
d=$work/trash
for i in $(seq 1 20); do
  "$cli" --data-dir "$d" case add --name "案$i" --category 家人 --comment "评$i" >/dev/null
done
for w in A B; do
  (for i in $(seq 1 "$n"); do
    id=$("$cli" --data-dir "$d" case list | shuf -n 1 | cut -f1)
    [ -n "$id" ] && "$cli" --data-dir "$d" case update "$id" --comment "$w$i" 2>>"$work/errT$w" >/dev/null
    [ -n "$id" ] && "$cli" --data-dir "$d" case remove "$id" 2>>"$work/errT$w" || true
    entry=$("$cli" --data-dir "$d" case trash list | shuf -n 1 | cut -f1)
    [ -n "$entry" ] && "$cli" --data-dir "$d" case trash restore "$entry" 2>>"$work/errT$w" >/dev/null || true
  done) &
done
wait
cases=$("$cli" --data-dir "$d" case list | wc -l)
entries=$("$cli" --data-dir "$d" case trash list | wc -l)
files=$(find "$d/TaiYi_f" -type f | wc -l)
mixed=$(mixed_up "$d")
echo "cases: $cases  in the trash: $entries  (together 20 when none is lost or doubled)  comment files: $files  comments mixed up: $mixed"
sort "$work/errTA" "$work/errTB" | uniq -c | head -5
echo "== two writers on the judgements of one case, $n adds, settles and removes each"
d=$work/judge
"$cli" --data-dir "$d" case add --name 甲 --date 1990-05-12 --time 10:00 --category 家人 >/dev/null
for w in A B; do
  (for i in $(seq 1 "$n"); do
    if row=$("$cli" --data-dir "$d" case judge 1 add "$w$i" --to 2030-06-30 2>>"$work/jerr$w" |
        cut -f1); then echo "$row $w$i"; fi
  done >"$work/jadd$w"
  while read -r row text; do
    "$cli" --data-dir "$d" case judge 1 settle "$row" 应验 --note "$text" >/dev/null \
      2>>"$work/jerr$w" && echo "$row $text"
  done <"$work/jadd$w" >"$work/jsettle$w"
  while read -r row text; do
    [ $((row % 2)) -eq 0 ] || continue
    "$cli" --data-dir "$d" case judge 1 remove "$row" 2>>"$work/jerr$w" && echo "$row"
  done <"$work/jadd$w" >"$work/jremove$w") &
done
wait
"$cli" --data-dir "$d" case judge 1 list --json >"$work/jlist"
addAcked=$(cat "$work/jaddA" "$work/jaddB" | wc -l)
removeAcked=$(cat "$work/jremoveA" "$work/jremoveB" | wc -l)
addFound=0
settleFound=0
removeFound=0
while read -r row text; do
  if grep -q "\"id\":$row," "$work/jlist"; then
    grep -q "\"id\":$row,\"case\":1,\"text\":\"$text\"" "$work/jlist" && addFound=$((addFound + 1))
  elif grep -qx "$row" "$work/jremoveA" "$work/jremoveB"; then
    addFound=$((addFound + 1))
  fi
done < <(cat "$work/jaddA" "$work/jaddB")
while read -r row text; do
  grep -qx "$row" "$work/jremoveA" "$work/jremoveB" && continue
  grep "\"id\":$row," "$work/jlist" | grep -q "\"state\":\"应验\".*\"note\":\"$text\"" &&
    settleFound=$((settleFound + 1))
done < <(cat "$work/jsettleA" "$work/jsettleB")
settleAcked=0
while read -r row text; do
  grep -qx "$row" "$work/jremoveA" "$work/jremoveB" || settleAcked=$((settleAcked + 1))
done < <(cat "$work/jsettleA" "$work/jsettleB")
while read -r row; do
  grep -q "\"id\":$row," "$work/jlist" || removeFound=$((removeFound + 1))
done < <(cat "$work/jremoveA" "$work/jremoveB")
echo "add:    acknowledged $addAcked  found $addFound"
echo "settle: acknowledged $settleAcked (of rows kept)  found $settleFound"
echo "remove: acknowledged $removeAcked  gone $removeFound"
sort "$work/jerrA" "$work/jerrB" 2>/dev/null | uniq -c | head -5

echo "== $n adds during repeated audits"
d=$work/audit
"$cli" --data-dir "$d" case categories >/dev/null
(for i in $(seq 1 "$n"); do
  if "$cli" --data-dir "$d" case add --name "审$i" --category 家人 >/dev/null 2>>"$work/errAudit"; then
    echo "$i"
  fi
done >"$work/ackedAudit"; touch "$work/audit.done") &
audits=0
while [ ! -f "$work/audit.done" ]; do
  audits=$((audits + 1))
  "$cli" --data-dir "$d" case audit >/dev/null 2>>"$work/errAudit" || true
done
wait
stored=$(sqlite3 "$d/dat/TaiYi.db" "select count(*) from case_data;")
bare=$(sqlite3 "$d/dat/TaiYi.db" \
  "select count(*) from case_data where id not in (select case_id from case_fingerprint);")
echo "adds acknowledged: $(wc -l <"$work/ackedAudit")  stored: $stored  audits run: $audits  without fingerprint: $bare"
sort "$work/errAudit" 2>/dev/null | uniq -c | head -5
