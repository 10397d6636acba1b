#!/usr/bin/env bash
# Every solar-term instant 1900-2100 next to lunar-javascript's (data/solarterms/compare.js).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
library="$(cd "$here/../.." && pwd)/bench/sidebyside"
[ -d "$here/node_modules/astronomia" ] || (cd "$here" && npm ci --no-audit --no-fund --silent)
[ -d "$library/node_modules/lunar-javascript" ] || (cd "$library" && npm ci --no-audit --no-fund --silent)
node "$here/compare.js"
