#!/usr/bin/env bash
# Compares the delivered holiday arrangements with those of an independent calendar library
# (npm lunar-javascript, HolidayUtil): every day both hold, by date, 休 or 班 and name.
#   check.sh [FILE]    default data/holidays/holidays.txt
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
exec bash "$here/../../bench/sidebyside/run-node.sh" "$here/compare.js" "${1:-$here/holidays.txt}"
