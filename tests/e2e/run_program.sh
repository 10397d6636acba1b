#!/usr/bin/env bash
# The real program under Wine on the present display: it starts hidden in the tray, refuses a
# second copy with its message, shows its main window from the tray (saved as a screenshot)
# and quits through the tray menu. Every wait is bounded.
# Usage: run_program.sh [windows build dir]   (DISPLAY must name a running X server)
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD="$(cd "${1:-$HERE/../../build/win32}" && pwd)"
WINE_RUN="$HERE/../windows/wine-run.sh"
SHOTS="$(cd "$HERE/../.." && pwd)/build/screenshots"
export RILO_BUILD="$HERE/../../build"
# Without a display there is nothing to drive: ctest counts exit code 77 as skipped.
[ -n "${DISPLAY:-}" ] || { echo "skipped: run_program.sh needs a display (scripts/test.sh gives one)"; exit 77; }
# ImageMagick's own convert, not a stand-in earlier on PATH.
CONVERT=convert
[ -x /usr/bin/convert ] && CONVERT=/usr/bin/convert
for tool in xdotool import "$CONVERT"; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }
done

WORK="$(mktemp -d)"
PIDS=()
cleanup() {
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$WORK"
}
trap cleanup EXIT
cp "$BUILD/RiloCalendar.exe" "$BUILD/RiloHook.dll" "$BUILD/RiloCalendar.dll" "$BUILD/histoday.dll" "$WORK/"
cp -r "$BUILD/skin" "$WORK/skin"
cd "$WORK"

fail() { echo "FAIL: $*" >&2; exit 1; }
# wait_for SECONDS COMMAND...: true as soon as the command succeeds.
wait_for() {
    local limit=$1; shift
    local end=$((SECONDS + limit))
    while ((SECONDS < end)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.2
    done
    return 1
}
visible() { xdotool search --onlyvisible --name "$1" | head -1 | grep -q .; }
exists() { xdotool search --name "$1" | head -1 | grep -q .; }
program_pid() { pgrep -n -f '^[^ ]*RiloCalendar\.exe' ; }
MAIN_TITLE='Rilo日历 - 2.52'

start_ns=$(date +%s%N)
"$WINE_RUN" ./RiloCalendar.exe >/dev/null 2>&1 &
PIDS+=($!)
wait_for 30 exists "$MAIN_TITLE" || fail "the main window was never created"
startup_ms=$(( ($(date +%s%N) - start_ns) / 1000000 ))
sleep 1
visible "$MAIN_TITLE" && fail "the main window shows at start"
echo "ok: starts hidden (main window after ${startup_ms} ms)"
pid=$(program_pid) || fail "no RiloCalendar.exe process"
rss=$(awk '/VmRSS/ {print $2, $3}' "/proc/$pid/status")
echo "ok: resident set of the running program: $rss"

"$WINE_RUN" ./RiloCalendar.exe >/dev/null 2>&1 &
second=$!
PIDS+=($second)
wait_for 20 visible '^RiloCalendar$' || fail "the second copy showed no message"
box=$(xdotool search --onlyvisible --name '^RiloCalendar$' | head -1)
xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
xdotool key --window "$box" Return 2>/dev/null
wait_for 15 bash -c "! kill -0 $second" || fail "the second copy did not end"
[ "$(program_pid)" = "$pid" ] || fail "the first copy is gone"
echo "ok: a second copy is refused with its message"

tray=$(xdotool search --name 'Wine System Tray' | head -1)
[ -n "$tray" ] || fail "no tray window"
eval "$(xdotool getwindowgeometry --shell "$tray")"
icon_x=$((X + 9)) icon_y=$((Y + 9))
xdotool mousemove "$icon_x" "$icon_y" click --repeat 2 --delay 80 1 2>/dev/null
wait_for 10 visible "$MAIN_TITLE" || fail "a double click on the tray icon did not show the window"
sleep 1
main=$(xdotool search --onlyvisible --name "$MAIN_TITLE" | head -1)
eval "$(xdotool getwindowgeometry --shell "$main")"
mkdir -p "$SHOTS"
import -window root "$WORK/root.png"
"$CONVERT" "$WORK/root.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$SHOTS/main_window.png"
echo "ok: the tray icon shows the main window (${WIDTH}x${HEIGHT}); screenshot $SHOTS/main_window.png"

# Quit: the tray menu's last item, then "yes".
xdotool mousemove "$icon_x" "$icon_y" click 3 2>/dev/null
sleep 1
import -window root "$SHOTS/tray_menu.png"
echo "ok: tray menu screenshot $SHOTS/tray_menu.png"
xdotool key Up Return 2>/dev/null
wait_for 10 visible '^操作提示$' || fail "quit asked nothing"
ask=$(xdotool search --onlyvisible --name '^操作提示$' | head -1)
xdotool windowactivate --sync "$ask" >/dev/null 2>&1 || true
xdotool key --window "$ask" Return 2>/dev/null
wait_for 20 bash -c "! kill -0 $pid" || fail "the program did not end after quitting"
echo "ok: quits after the question"
