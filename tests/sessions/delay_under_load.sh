#!/bin/sh
# A delayed answer of the loopback server counts the session's clock: the same script prints the
# same trace, byte for byte, on an idle machine and on one whose every processor is busy (a busy
# loop per processor, the program itself at the lowest priority), and it passes on both.
#   delay_under_load.sh PROGRAM SCRIPT WORK
set -eu
program=$1
script=$2
work=$3
rm -rf "$work"
mkdir -p "$work"

"$program" play --trace json --fresh --data "$work/idle-phone" "$script" > "$work/idle.jsonl"

hogs=""
stop_hogs() { for pid in $hogs; do kill "$pid" 2>/dev/null || true; done; }
trap stop_hogs EXIT
n=$(nproc)
i=0
while [ "$i" -lt "$n" ]; do
  sh -c 'end=$(( $(date +%s) + 60 )); while [ "$(date +%s)" -lt "$end" ]; do :; done' &
  hogs="$hogs $!"
  i=$((i + 1))
done
nice -n 19 "$program" play --trace json --fresh --data "$work/busy-phone" "$script" > "$work/busy.jsonl"
stop_hogs
trap - EXIT

if ! cmp -s "$work/idle.jsonl" "$work/busy.jsonl"; then
  echo "the trace on a busy machine differs: diff $work/idle.jsonl $work/busy.jsonl" >&2
  exit 1
fi
grep -q '"text":"> mark arrived"' "$work/idle.jsonl"
echo "the same trace idle and busy ($(wc -l < "$work/idle.jsonl") lines)"
