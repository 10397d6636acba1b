#!/usr/bin/env bash
# rilocal next to lunar-javascript over every day of the lunar table, 1900-01-31 ... 2101-01-28.
#   sidebyside.sh RILOCAL            the facts of every day must agree (lunar date, leap month,
#                                    month length, solar term, year name, animal, week)
#   sidebyside.sh RILOCAL speed [N]  times both dumps of the whole range, N runs each taken in
#                                    turns (default 5), and prints the medians and their ratio
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
rilocal="$1"
mode="${2:-check}"
first=1900-01-31
last=2101-01-28

if [ ! -d "$here/node_modules/lunar-javascript" ]; then
    (cd "$here" && npm ci --no-audit --no-fund --silent)
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

ours() { "$rilocal" dump "$first" "$last"; }
theirs() { node "$here/dump.js" "$first" "$last"; }

if [ "$mode" = speed ]; then
    runs="${3:-5}"
    seconds() { local t0 t1; t0=$(date +%s%N); "$@" >/dev/null; t1=$(date +%s%N); echo $(( (t1 - t0) / 1000000 )); }
    : >"$work/ours"; : >"$work/theirs"
    for _ in $(seq "$runs"); do
        seconds ours >>"$work/ours"
        seconds theirs >>"$work/theirs"
    done
    median() { sort -n "$1" | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
    a="$(median "$work/ours")"; b="$(median "$work/theirs")"
    days=$(( $(ours | wc -l) - 1 ))
    echo "whole-range dump of $days days, median of $runs runs each:"
    echo "  rilocal          ${a} ms"
    echo "  lunar-javascript ${b} ms"
    awk -v a="$a" -v b="$b" 'BEGIN {printf "  lunar-javascript / rilocal = %.1f\n", b / (a > 0 ? a : 1)}'
    exit 0
fi

# The program's constellation column (the tenth) is a convention of its own; see dump.js.
ours | cut -f1-9,11 >"$work/ours.tsv"
theirs >"$work/theirs.tsv"
if ! diff "$work/ours.tsv" "$work/theirs.tsv" >"$work/diff"; then
    echo "rilocal and lunar-javascript disagree on $(grep -c '^<' "$work/diff") days; first differences (< rilocal, > lunar-javascript):" >&2
    head -n 30 "$work/diff" >&2
    exit 1
fi
echo "rilocal and lunar-javascript agree on all $(( $(wc -l <"$work/ours.tsv") - 1 )) days"
