#!/usr/bin/env bash
# Compares the delivered holiday arrangements with those of an independent calendar library
# (npm lunar-javascript, HolidayUtil): every day both hold, by date, 休 or 班 and name.
#   check.sh [FILE]    default data/holidays/holidays.txt
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
library="$(cd "$here/../.." && pwd)/bench/sidebyside"
if [ ! -d "$library/node_modules/lunar-javascript" ]; then
    (cd "$library" && npm ci --no-audit --no-fund --silent)
fi
node "$here/compare.js" "${1:-$here/holidays.txt}"
