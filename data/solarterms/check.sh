#!/usr/bin/env bash
# Regenerates the solar-term table and compares it with the committed copy, so a
# hand edit or a change to the generator cannot go unnoticed.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
table="$(cd "$here/../.." && pwd)/calendar/SolarTermTable.inc"

if [ ! -d "$here/node_modules/astronomia" ]; then
    (cd "$here" && npm ci --no-audit --no-fund --silent)
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
node "$here/generate.js" > "$work/fresh.inc"

if [ ! -f "$table" ]; then
    echo "missing calendar/SolarTermTable.inc;" \
         "regenerate with: node data/solarterms/generate.js > calendar/SolarTermTable.inc" >&2
    exit 1
fi

if ! diff -u "$table" "$work/fresh.inc" > "$work/diff"; then
    echo "solar-term table differs from the generator:" >&2
    head -n 40 "$work/diff" >&2
    exit 1
fi

first=$(sed -n 's/^static const int kSolarTermFirstYear = \([0-9]*\);$/\1/p' "$table")
last=$(sed -n 's/^static const int kSolarTermLastYear = \([0-9]*\);$/\1/p' "$table")
echo "solar-term table matches the generator ($(( (last - first + 1) * 24 )) terms)"
