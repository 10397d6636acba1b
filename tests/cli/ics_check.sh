#!/usr/bin/env bash
# Runs the real `rilocal ics` (under Wine when an emulator is given) on the delivered database
# and on a fixture, and checks the calendar with Debian's iCalendar parser (ics_check.py).
set -u
BIN="$1"; shift
PY=/usr/bin/python3
if ! "$PY" -c 'import icalendar' 2>/dev/null; then
    echo "FAIL: $PY cannot import icalendar; install the Debian package python3-icalendar" >&2
    exit 1
fi
tmp="$(mktemp -d)"; trap 'rm -rf "$tmp"' EXIT
export TZ=Asia/Shanghai
"$PY" "$(dirname "$0")/ics_check.py" "$(dirname "$BIN")/RiloCalendar.dll" "$tmp" -- "$@" "$BIN"
