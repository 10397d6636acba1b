#!/usr/bin/env bash
# Program start to the hidden main window under Wine, N starts (default 10) of a fresh copy of
# the program and its delivered data, with a bare Wine window process started as many times
# beside it for what any process costs. Prints the medians.
# Usage: startup.sh [--trace] [windows build dir] [N]   (DISPLAY must name a running X server)
#   --trace  then N more starts under Wine's debug-string channel: the median time from the launch
#            to each mark the program makes of its start (shell/StartTrace_win.h), on Wine's
#            millisecond clock; tracing itself slows the start a little
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
TRACE=0
if [ "${1:-}" = "--trace" ]; then TRACE=1; shift; fi
BUILD="$(cd "${1:-$HERE/../../build/win32}" && pwd)"
RUNS="${2:-10}"
[ -n "${DISPLAY:-}" ] || { echo "startup.sh needs a display" >&2; exit 2; }
WINE_RUN="$HERE/../../tests/windows/wine-run.sh"
TIMER="$BUILD/bench/rilo_starttimer.exe"
# The title is Chinese: Wine makes the timer's UTF-16 command line from UTF-8 arguments.
export LC_ALL=C.UTF-8
TITLE='Rilo日历 - 2.52'

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$BUILD/RiloCalendar.exe" "$BUILD/RiloHook.dll" "$BUILD/RiloCalendar.dll" "$BUILD/histoday.dll" "$work/"
cp -r "$BUILD/skin" "$work/skin"

# The first start of a Wine prefix pays for its own set-up: one start of each, untimed.
"$WINE_RUN" "$TIMER" --bare 1 >/dev/null
"$WINE_RUN" "$TIMER" "$work/RiloCalendar.exe" "$TITLE" 1 >/dev/null
: >"$work/bare"; : >"$work/program"
for _ in $(seq "$RUNS"); do
    "$WINE_RUN" "$TIMER" --bare 1 | tr -d '\r' >>"$work/bare"
    "$WINE_RUN" "$TIMER" "$work/RiloCalendar.exe" "$TITLE" 1 | tr -d '\r' >>"$work/program"
done
median() { cut -d' ' -f"$2" "$1" | sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
echo "start to window under Wine, median of $RUNS starts taken in turns (ms):"
echo "  bare window process    window $(median "$work/bare" 1)  idle $(median "$work/bare" 2)"
echo "  RiloCalendar.exe       main window created $(median "$work/program" 1)  hidden and idle $(median "$work/program" 2)"

[ "$TRACE" = 1 ] || exit 0
: >"$work/trace"
for _ in $(seq "$RUNS"); do
    # A second more of each start shows what the program does once its loop runs.
    RILO_WINEDEBUG=+timestamp,warn+debugstr "$WINE_RUN" "$TIMER" "$work/RiloCalendar.exe" "$TITLE" 1 1000 2>&1 >/dev/null |
        tr -d '\r' | grep -F '"rilo start: ' >>"$work/trace" || true
done
# "2893.431:0104:warn:debugstr:OutputDebugStringA "rilo start: wWinMain"": each mark's time after
# its run's launch, then per mark (in the order of the first run) the median over the runs.
echo "where the start goes, median of $RUNS traced starts (ms after the launch):"
awk -F'"' '{
        split($1, stamp, ":"); t = stamp[1] * 1000; mark = substr($2, 13)
        if (mark == "launch") { run++; t0 = t; next }
        if (!(mark in seen)) { seen[mark] = 1; order[++marks] = mark }
        print mark "\t" (t - t0)
    }
    END { for (i = 1; i <= marks; i++) print order[i] > "/dev/stderr" }' "$work/trace" 2>"$work/order" >"$work/times"
while IFS= read -r mark; do
    printf '  %-40s %7.1f\n' "$mark" "$(awk -F'\t' -v m="$mark" '$1 == m {print $2}' "$work/times" | sort -n |
        awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}')"
done <"$work/order"
