#!/usr/bin/env bash
# The almanac of every day 1900-01-31 ... 2100-12-31 next to lunar-javascript's, column by
# column (bench/sidebyside/almanac-compare.js names the classes of difference it accepts).
#   almanac.sh RILOCAL [FROM TO]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
rilocal="$1"
first="${2:-1900-01-31}"
last="${3:-2100-12-31}"

if [ ! -d "$here/node_modules/lunar-javascript" ]; then
    (cd "$here" && npm ci --no-audit --no-fund --silent)
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The almanac columns follow the twelve of the plain dump.
"$rilocal" dump --almanac "$first" "$last" | cut -f1,13- >"$work/ours.tsv" &
node "$here/almanac.js" "$first" "$last" >"$work/theirs.tsv"
wait $!
node "$here/almanac-compare.js" "$work/ours.tsv" "$work/theirs.tsv"

# The nobles' directions and the fetus spirit go with the day pillar: one cycle of 60 days.
for n in $(seq 0 59); do
    "$rilocal" day "$(date -u -d "2024-01-01 + $n days" +%F)" | grep -E '^(方位|胎神)  '
done >"$work/ours.lines"
node "$here/almanac.js" --day-lines 2024-01-01 2024-02-29 >"$work/theirs.lines"
# The fetus spirit's tables differ in wording only: "占" (occupies) before a place or not, and
# the roost of the 辰 and 戌 days called 鸡栖 or 栖.
same_places() { sed -e '/^胎神/s/占//g' -e '/^胎神/s/鸡栖/栖/g' "$1"; }
if ! diff <(same_places "$work/ours.lines") <(same_places "$work/theirs.lines") >"$work/diff"; then
    echo "directions or fetus spirit differ over one cycle of 60 days (< rilocal, > lunar-javascript):" >&2
    head -n 20 "$work/diff" >&2
    exit 1
fi
worded=$(diff "$work/ours.lines" "$work/theirs.lines" | grep -c '^<' || true)
echo "方位 (喜神 福神 财神 阳贵神 阴贵神) and 胎神: all 60 day pillars agree" \
     "($worded 胎神 texts worded otherwise: 占 before the place, 鸡栖 for 栖)"
