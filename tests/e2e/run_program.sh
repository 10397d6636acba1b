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
cp "$BUILD/RiloCalendar.exe" "$BUILD/RiloHook.dll" "$BUILD/RiloCalendar.dll" "$BUILD/histoday.dll" \
   "$BUILD/rilocal.exe" "$WORK/"
cp -r "$BUILD/skin" "$WORK/skin"
# Wine's standalone tray takes the top-left corner where a desktop calendar without a stored
# place would cover it: the profile beside the program puts the calendar below.
printf '[RiloCalendar]\r\nDeskPos=0,0,-1,-1,-1,-1,0,60\r\n' >"$WORK/RiloCalendar.ini"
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
# shot NAME WINDOW [EXTRA_W EXTRA_H]: the window's part of the screen (plus a margin to the
# right and below) as build/screenshots/NAME.png.
shot() {
    local name=$1 window=$2 extra_w=${3:-0} extra_h=${4:-0}
    eval "$(xdotool getwindowgeometry --shell "$window")"
    mkdir -p "$SHOTS"
    import -window root "$WORK/root.png"
    "$CONVERT" "$WORK/root.png" -crop "$((WIDTH + extra_w))x$((HEIGHT + extra_h))+${X}+${Y}" +repage "$SHOTS/$name.png"
}
# differ A B MIN: the two screenshots differ in at least MIN pixels.
differ() {
    local n
    n=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
    n=${n%% *}
    [ "${n%.*}" -ge "$3" ] 2>/dev/null
}
setting() { sqlite3 "$WORK/RiloCalendar.dll" "SELECT $1 FROM system"; }
# setting_becomes NAME VALUE: the stored setting takes VALUE within 10 seconds.
setting_becomes() { wait_for 10 bash -c "[ \"\$(sqlite3 '$WORK/RiloCalendar.dll' 'SELECT $1 FROM system')\" = '$2' ]"; }
# menu_choose X Y KEYS...: a right click at (X, Y), then the keys, slowly enough for Wine's menus.
menu_choose() {
    xdotool mousemove "$1" "$2" click 3 2>/dev/null
    shift 2
    sleep 1
    xdotool key --delay 250 "$@" 2>/dev/null
}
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

# The desktop calendar and the mini clock are on the desktop from the start.
wait_for 10 visible '^桌面日历$' || fail "the desktop calendar does not show"
desk=$(xdotool search --onlyvisible --name '^桌面日历$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$desk")"
((WIDTH > 150 && HEIGHT > 250)) || fail "the desktop calendar is ${WIDTH}x${HEIGHT}"
[ "$X,$Y" = "0,60" ] || fail "the desktop calendar is at $X,$Y, not at its stored place 0,60"
shot desk_calendar_default "$desk"
echo "ok: the desktop calendar shows (${WIDTH}x${HEIGHT}); screenshot desk_calendar_default.png"
# Dragged by its heading (no link there) to a place clear of the main window.
xdotool mousemove 30 80 mousedown 1 sleep 0.3 mousemove 50 300 sleep 0.2 mousemove 70 620 sleep 0.3 mouseup 1 \
    2>/dev/null
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$desk")"
[ "$X,$Y" = "40,600" ] || fail "dragging moved the desktop calendar to $X,$Y, not 40,600"
echo "ok: the desktop calendar is dragged to 40,600"
wait_for 10 visible '^迷你时钟$' || fail "the mini clock does not show"
clock=$(xdotool search --onlyvisible --name '^迷你时钟$' | head -1)
shot mini_clock_analogue "$clock"
echo "ok: the mini clock shows; screenshot mini_clock_analogue.png"
pid=$(program_pid) || fail "no RiloCalendar.exe process"
rss=$(awk '/VmRSS/ {print $2, $3}' "/proc/$pid/status")
echo "ok: resident set of the running program: $rss"

"$WINE_RUN" ./RiloCalendar.exe >/dev/null 2>&1 &
second=$!
PIDS+=($second)
wait_for 20 visible '^RiloCalendar$' || fail "the second copy showed no message"
box=$(xdotool search --onlyvisible --name '^RiloCalendar$' | head -1)
# A click into the box gives it the keyboard (no window manager does); Return answers it.
answer_box() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove "$((X + WIDTH / 2))" "$((Y + HEIGHT / 3))" click 1 sleep 0.3 key Return 2>/dev/null
}
for _ in 1 2 3; do
    answer_box "$box"
    wait_for 5 bash -c "! kill -0 $second" && break
done
kill -0 "$second" 2>/dev/null && fail "the second copy did not end"
[ "$(program_pid)" = "$pid" ] || fail "the first copy is gone"
echo "ok: a second copy is refused with its message"

tray=$(xdotool search --name 'Wine System Tray' | head -1)
[ -n "$tray" ] || fail "no tray window"
eval "$(xdotool getwindowgeometry --shell "$tray")"
# The icon is the first of the tray's client area, below a caption when Wine draws one.
icon_x=$((X + 9)) icon_y=$((Y + HEIGHT - 12))
xdotool mousemove "$icon_x" "$icon_y" click --repeat 2 --delay 80 1 2>/dev/null
wait_for 10 visible "$MAIN_TITLE" || fail "a double click on the tray icon did not show the window"
sleep 1
main=$(xdotool search --onlyvisible --name "$MAIN_TITLE" | head -1)
eval "$(xdotool getwindowgeometry --shell "$main")"
mkdir -p "$SHOTS"
import -window root "$WORK/root.png"
"$CONVERT" "$WORK/root.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$SHOTS/main_window.png"
echo "ok: the tray icon shows the main window (${WIDTH}x${HEIGHT}); screenshot $SHOTS/main_window.png"

# The tooltip over a festival day of this month (the first one rilocal lists).
year=$(date +%Y) month=$(date +%m)
last=$(date -d "$year-$month-01 +1 month -1 day" +%d)
festival_day=$(RILO_WINE_CONSOLE=1 "$WINE_RUN" ./rilocal.exe --db RiloCalendar.dll dump "$year-$month-01" \
    "$year-$month-$last" 2>/dev/null | tr -d '\r' | awk -F'\t' '$1 ~ /^[0-9]/ && NF >= 12 && $12 != "" {print $1; exit}')
[ -n "$festival_day" ] || fail "rilocal lists no festival day in $year-$month"
day=$((10#${festival_day##*-}))
first=$(date -d "$year-$month-01" +%w)
cell=$((first + day - 1))
# The grid of the panel (526 x 402 at (6, 30) of the main window): cells 74 x 51 from y = 51.
tip_x=$((X + 6 + 1 + (cell % 7) * 75 + 37)) tip_y=$((Y + 30 + 51 + (cell / 7) * 52 + 25))
xdotool mousemove "$tip_x" "$tip_y" 2>/dev/null
sleep 0.3
xdotool mousemove "$((tip_x + 1))" "$tip_y" 2>/dev/null
sleep 1.5
shot tooltip_festival_day "$main" 260 200
"$CONVERT" "$SHOTS/tooltip_festival_day.png" -crop "${WIDTH}x${HEIGHT}+0+0" +repage "$WORK/under_tip.png"
differ "$SHOTS/main_window.png" "$WORK/under_tip.png" 2000 || fail "no tooltip over $festival_day"
echo "ok: the tooltip over $festival_day; screenshot tooltip_festival_day.png"

# A built-in background picture from the grid's right-click menu: 蔚蓝的天空.
# A click on the weekday header first: without a window manager, Wine hands a window the input
# focus its menus need only on a click.
xdotool mousemove "$((X + 100))" "$((Y + 62))" click 1 2>/dev/null
sleep 0.5
menu_choose "$((X + 450))" "$((Y + 300))" Down Down Down Down Return
setting_becomes s_showpicture 1 || fail "choosing a built-in picture did not switch the picture on"
case "$(setting s_backpicture)" in *skin\\bluesky.jpg) ;; *) fail "picture path $(setting s_backpicture)" ;; esac
xdotool mousemove "$((X + 300))" "$((Y + 10))" 2>/dev/null
sleep 1
shot main_window_picture "$main"
differ "$SHOTS/main_window.png" "$SHOTS/main_window_picture.png" 20000 || fail "the picture does not show"
echo "ok: the month view with a background picture; screenshot main_window_picture.png"

# Another desktop calendar skin from its own menu: 更换皮肤 > 蓝色.
eval "$(xdotool getwindowgeometry --shell "$desk")"
menu_choose "$((X + WIDTH / 2))" "$((Y + 20))" Down Down Right Down Down Down Down Down Down Down Return
setting_becomes s_deskskin 7 || fail "the desktop calendar's skin menu did not store skin 7"
sleep 1
shot desk_calendar_blue "$desk"
differ "$SHOTS/desk_calendar_default.png" "$SHOTS/desk_calendar_blue.png" 5000 || fail "the new skin does not show"
echo "ok: the desktop calendar in another skin; screenshot desk_calendar_blue.png"

# A digital mini clock skin from the clock's menu: 更换皮肤 > the first digital skin.
eval "$(xdotool getwindowgeometry --shell "$clock")"
menu_choose "$((X + WIDTH / 2))" "$((Y + HEIGHT / 2))" Down Down Right Down Down Down Return
setting_becomes s_clockskin 4 || fail "the mini clock's skin menu did not store skin 4"
sleep 1.5
clock=$(xdotool search --onlyvisible --name '^迷你时钟$' | head -1)
shot mini_clock_digital "$clock"
echo "ok: the mini clock in a digital skin; screenshot mini_clock_digital.png"

# Quit: the tray menu's last item, then "yes". The keyboard comes back to the program's thread
# with a click into the main window, as after the widgets' own menus it lies elsewhere.
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove "$((X + 100))" "$((Y + 62))" click 1 2>/dev/null
sleep 0.5
xdotool mousemove "$icon_x" "$icon_y" click 3 2>/dev/null
sleep 1
import -window root "$SHOTS/tray_menu.png"
echo "ok: tray menu screenshot $SHOTS/tray_menu.png"
xdotool key --delay 250 Up Return 2>/dev/null
wait_for 10 visible '^操作提示$' || fail "quit asked nothing"
ask=$(xdotool search --onlyvisible --name '^操作提示$' | head -1)
for _ in 1 2 3; do
    answer_box "$ask"  # Return takes the default answer, yes
    wait_for 10 bash -c "! kill -0 $pid" && break
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end after quitting"
echo "ok: quits after the question"
grep -q 'DeskPos=[0-9]*,[0-9]*,[-0-9]*,[-0-9]*,[-0-9]*,[-0-9]*,40,600' "$WORK/RiloCalendar.ini" ||
    fail "the desktop calendar's place was not stored: $(tr -d '\r' <"$WORK/RiloCalendar.ini" | tr '\n' ' ')"
echo "ok: the desktop calendar's place is stored for the next start"
