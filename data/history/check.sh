#!/usr/bin/env bash
# Compares the traditional dates the history events name with an independent calendar library
# (npm lunar-javascript): each row's date must be the library's day for it.
#   check.sh [FILE]    default data/history/events.tsv
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
exec bash "$here/../../bench/sidebyside/run-node.sh" "$here/check-lunar.js" "${1:-$here/events.tsv}"
