#!/usr/bin/env bash
# The real program in the 64-bit Wine prefix (WoW64) with the 64-bit stand-in taskbar: it finds
# the taskbar's process 64-bit, starts RiloHook64.exe, and the clock is drawn by RiloHook64.dll
# (a screenshot); quitting gives the clock back and ends the host; so does killing the program.
# Every step waits on what it can see, within a bound (tests/e2e/lib.sh).
# Usage: run_taskbar64.sh [windows build dir]   (DISPLAY must name a running X server)
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD="$(cd "${1:-$HERE/../../build/win32}" && pwd)"
SHOTS="$(cd "$HERE/../.." && pwd)/build/screenshots"
export RILO_BUILD="$HERE/../../build" RILO_WINE64=1
CONVERT=convert
[ -x /usr/bin/convert ] && CONVERT=/usr/bin/convert
# shellcheck source=tests/e2e/lib.sh
. "$HERE/lib.sh"
e2e_begin run_taskbar64.sh "$BUILD" import "$CONVERT" sqlite3

PIDS=()
cleanup() {
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$E2E_WORK"
}
trap cleanup EXIT
for file in RiloCalendar.exe RiloHook.dll RiloHook64.dll RiloHook64.exe RiloCalendar.dll histoday.dll holidays.txt \
            rilo_standin_taskbar64.exe; do
    cp "$BUILD/$file" "$E2E_WORK/"
done
cp -r "$BUILD/skin" "$BUILD/wav" "$BUILD/sound" "$E2E_WORK/"
printf '[RiloCalendar]\r\nDeskPos=0,0,-1,-1,-1,-1,0,60\r\n' >"$E2E_WORK/RiloCalendar.ini"
sqlite3 "$E2E_WORK/RiloCalendar.dll" "UPDATE system SET s_showdatetray = 1"
cd "$E2E_WORK"

# The stand-in's clock: 200 x 40 at x 400 of the 600-pixel taskbar along the screen's bottom,
# painted magenta by the stand-in itself.
read -r _ screen_height < <(xdotool getdisplaygeometry)
clock_y=$((screen_height - 40))
magenta() {
    grab "$E2E_WORK/clock.png" 400 "$clock_y" 200 40 || return 1
    "$CONVERT" "$E2E_WORK/clock.png" -alpha off -fill black +opaque '#FF00FF' -fill white -opaque '#FF00FF' \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
magenta_is() { [ "$(magenta)" = "$1" ]; }
clock_own() { magenta_is 8000; }
clock_drawn() { magenta_is 0; }
host_pid() { run_pid RiloHook64.exe; }

"$E2E_WINE_RUN" "$E2E_WORK/rilo_standin_taskbar64.exe" 300 >/dev/null 2>&1 &
PIDS+=("$!")
wait_for 60 "the 64-bit stand-in taskbar's clock" clock_own || fail "the stand-in's clock shows $(magenta) magenta pixels"

start_hooked() {  # what: the program starts and its host takes the clock
    "$E2E_WINE_RUN" "$E2E_WORK/RiloCalendar.exe" >/dev/null 2>&1 &
    PIDS+=("$!")
    wait_for 60 "the main window to be created ($1)" main_created || fail "the main window was never created ($1)"
    pid=$(program_pid) || fail "no RiloCalendar.exe process ($1)"
    wait_for "$E2E_LIMIT" "RiloHook64.exe ($1)" host_pid || fail "the program started no RiloHook64.exe ($1)"
    host=$(host_pid)
    wait_for "$E2E_LIMIT" "the clock drawn by the library ($1)" clock_drawn ||
        fail "the clock still shows $(magenta) magenta pixels ($1)"
}

start_hooked "first start"
steady_shot "$SHOTS/taskbar_clock_64.png" 0 "$clock_y" 600 40 || fail "no steady taskbar"
[ "$($CONVERT "$SHOTS/taskbar_clock_64.png" -crop 200x40+400+0 -format '%k' info:)" -gt 1 ] ||
    fail "nothing is drawn in the clock"
echo "ok: RiloHook64.exe took the 64-bit clock; screenshot taskbar_clock_64.png"

post_command "$MAIN_TITLE" 32787  # 退出
wait_window '操作提示' || fail "quit asked nothing"
answer_box '操作提示' 6 "$pid"  # yes
wait_for "$E2E_LIMIT" "RiloHook64.exe to end after the quit" process_gone "$host" || fail "the host outlived the quit"
wait_for "$E2E_LIMIT" "the stand-in's own clock after the quit" clock_own ||
    fail "after the quit the clock shows $(magenta) magenta pixels"
echo "ok: quitting gives the clock back and ends the host"

start_hooked "second start"
{ kill -KILL "$pid" && wait "$pid"; } 2>/dev/null || true
wait_for "$E2E_LIMIT" "RiloHook64.exe to end after the program was killed" process_gone "$host" ||
    fail "the host outlived the killed program"
wait_for "$E2E_LIMIT" "the stand-in's own clock after the kill" clock_own ||
    fail "after the kill the clock shows $(magenta) magenta pixels"
echo "ok: a killed program's host gives the clock back and ends"
