#!/usr/bin/env bash
# Runs a node script that requires the npm lunar-javascript of this folder, installing the
# package first when it is not there yet.
#   run-node.sh SCRIPT.js [ARG...]
set -euo pipefail

library="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ ! -d "$library/node_modules/lunar-javascript" ]; then
    (cd "$library" && npm ci --no-audit --no-fund --silent)
fi
exec node "$@"
