#!/usr/bin/env bash
# Copies the screenshots the help pages show from the end-to-end test's pictures
# (build/screenshots/, made by tests/e2e/run_program.sh under scripts/test.sh) into
# help/images/, to be committed with the pages. Names given as arguments are copied too, for a
# picture a page is about to show.
# Usage: help/refresh-pictures.sh [NAME.png ...]
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
SHOTS="${RILO_SCREENSHOTS:-$HERE/../build/screenshots}"
names=$( (grep -oh 'src="images/[^"]*"' "$HERE"/*.html | sed 's/^src="images\///; s/"$//'; printf '%s\n' "$@") |
    grep . | sort -u)
missing=0
for name in $names; do
    if [ -f "$SHOTS/$name" ]; then
        cp "$SHOTS/$name" "$HERE/images/$name"
        echo "images/$name"
    else
        echo "missing: $SHOTS/$name" >&2
        missing=1
    fi
done
exit "$missing"
