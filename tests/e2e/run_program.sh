#!/usr/bin/env bash
# The real program under Wine on the present display: it starts hidden in the tray, refuses a
# second copy with its message, shows its main window from the tray (saved as screenshots with
# the widgets, a tooltip and the menus) and quits through the tray menu. Every step waits on
# what it can see, within a bound (tests/e2e/lib.sh).
# Usage: run_program.sh [windows build dir]   (DISPLAY must name a running X server)
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD="$(cd "${1:-$HERE/../../build/win32}" && pwd)"
SHOTS="${RILO_SHOTS:-$(cd "$HERE/../.." && pwd)/build/screenshots}"
export RILO_BUILD="$HERE/../../build"
# ImageMagick's own convert, not a stand-in earlier on PATH.
CONVERT=convert
[ -x /usr/bin/convert ] && CONVERT=/usr/bin/convert
# shellcheck source=tests/e2e/lib.sh
. "$HERE/lib.sh"
# Without a display there is nothing to drive.
e2e_begin run_program.sh "$BUILD" import compare "$CONVERT" sqlite3

PIDS=()
cleanup() {
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$E2E_WORK"
}
trap cleanup EXIT
cp "$BUILD/RiloCalendar.exe" "$BUILD/RiloHook.dll" "$BUILD/RiloCalendar.dll" "$BUILD/histoday.dll" \
   "$BUILD/rilocal.exe" "$BUILD/holidays.txt" "$E2E_WORK/"
cp -r "$BUILD/skin" "$E2E_WORK/skin"
cp -r "$BUILD/wav" "$E2E_WORK/wav"
cp -r "$BUILD/sound" "$E2E_WORK/sound"
# Wine's standalone tray takes the top-left corner where a desktop calendar without a stored
# place would cover it: the profile beside the program puts the calendar below.
# Its time server is one the script starts on 127.0.0.1 (steps_timeservices.sh), never a public one.
E2E_TIME_PORT=$((20000 + RANDOM % 20000))
printf '[RiloCalendar]\r\nDeskPos=0,0,-1,-1,-1,-1,0,60\r\nTimeServers=127.0.0.1:%s\r\n' "$E2E_TIME_PORT" \
    >"$E2E_WORK/RiloCalendar.ini"
cd "$E2E_WORK"
tray_shows() { xdotool search --onlyvisible --name '^Wine System Tray$' | grep -q .; }

start=$(now_ms)
# Started from another current directory, as the Run key starts it, with a stray history file
# there: the program finds its own data beside itself.
mkdir "$E2E_WORK/elsewhere" && printf 'not the history data' >"$E2E_WORK/elsewhere/histoday.dll"
(cd "$E2E_WORK/elsewhere" && exec "$E2E_WINE_RUN" "$E2E_WORK/RiloCalendar.exe") >/dev/null 2>&1 &
PIDS+=("$!")
wait_for 60 "the main window to be created" main_created || fail "the main window was never created"
startup_ms=$(($(now_ms) - start))
# The tray icon comes after the main window has hidden itself.
wait_for "$E2E_LIMIT" "the tray icon" tray_shows || fail "no tray icon"
hidden "$MAIN_TITLE" || fail "the main window shows at start"
echo "ok: starts hidden in the tray (main window after ${startup_ms} ms)"

# The desktop calendar and the mini clock are on the desktop from the start.
wait_window '桌面日历' || fail "the desktop calendar does not show"
desk=$WINDOW
((WIDTH > 150 && HEIGHT > 250)) || fail "the desktop calendar is ${WIDTH}x${HEIGHT}"
[ "$X,$Y" = "0,60" ] || fail "the desktop calendar is at $X,$Y, not at its stored place 0,60"
steady_shot "$SHOTS/desk_calendar_default.png" "$X" "$Y" "$WIDTH" "$HEIGHT" || fail "no steady desktop calendar"
echo "ok: the desktop calendar shows (${WIDTH}x${HEIGHT}); screenshot desk_calendar_default.png"
# Dragged by its heading (no link there) to a place clear of the main window. The pauses are
# the gesture's own (press, move, let go); Wine's move loop reads the queued pointer messages
# in order, and the place they lead to is waited for.
xdotool mousemove 30 80 mousedown 1 sleep 0.3 mousemove 50 300 sleep 0.2 mousemove 70 620 sleep 0.3 mouseup 1 \
    2>/dev/null
wait_place "$desk" 40,600 || fail "dragging moved the desktop calendar to $X,$Y, not 40,600"
echo "ok: the desktop calendar is dragged to 40,600"
wait_window '迷你时钟' || fail "the mini clock does not show"
clock=$WINDOW analogue_size="${WIDTH}x${HEIGHT}"
steady_shot "$SHOTS/mini_clock_analogue.png" "$X" "$Y" "$WIDTH" "$HEIGHT" "$((WIDTH * HEIGHT / 10))" || fail "no steady mini clock"
echo "ok: the mini clock shows; screenshot mini_clock_analogue.png"
pid=$(program_pid) || fail "no RiloCalendar.exe process"
rss=$(awk '/VmRSS/ {print $2, $3}' "/proc/$pid/status")
echo "ok: resident set of the running program: $rss"

"$E2E_WINE_RUN" ./RiloCalendar.exe >/dev/null 2>&1 &
second=$!
PIDS+=("$second")
wait_window RiloCalendar || fail "the second copy showed no message"
answer_box RiloCalendar 1 "$second"  # OK
process_gone "$second" || fail "the second copy did not end"
# The first copy's own process lives on (the newest match may still be the second's, ending).
kill -0 "$pid" 2>/dev/null || fail "the first copy is gone"
echo "ok: a second copy is refused with its message"

# A double click on the tray icon shows the main window; again while it stays hidden.
tray_icon || fail "no tray window"
for try in 1 2 3; do
    xdotool mousemove "$ICON_X" "$ICON_Y" click --repeat 2 --delay 80 1 2>/dev/null
    wait_window "$MAIN_TITLE" 10 && break
done
visible "$MAIN_TITLE" || fail "a double click on the tray icon did not show the window"
mx=$X my=$Y mw=$WIDTH mh=$HEIGHT
steady_shot "$SHOTS/main_window.png" "$mx" "$my" "$mw" "$mh" || fail "no steady main window"
echo "ok: the tray icon shows the main window (${mw}x${mh}); screenshot $SHOTS/main_window.png"

# The tooltip over a festival day of this month (the first one rilocal lists).
year=$(date +%Y) month=$(date +%m)
last=$(date -d "$year-$month-01 +1 month -1 day" +%d)
festival_day=$(RILO_WINE_CONSOLE=1 "$E2E_WINE_RUN" ./rilocal.exe --db RiloCalendar.dll dump "$year-$month-01" \
    "$year-$month-$last" 2>/dev/null | tr -d '\r' | awk -F'\t' '$1 ~ /^[0-9]/ && NF >= 12 && $12 != "" {print $1; exit}')
[ -n "$festival_day" ] || fail "rilocal lists no festival day in $year-$month"
day=$((10#${festival_day##*-}))
first=$(date -d "$year-$month-01" +%w)
cell=$((first + day - 1))
# The grid of the panel (526 x 402 at (6, 30) of the main window): cells 74 x 51 from y = 51.
tip_x=$((mx + 6 + 1 + (cell % 7) * 75 + 37)) tip_y=$((my + 30 + 51 + (cell / 7) * 52 + 25))
tooltip_shows() { helper shown RiloHtmlTooltip >/dev/null; }
tooltip_gone() { ! tooltip_shows; }
# It shows after a pause of the pointer and pops down after ten seconds: a try that misses it
# moves away and hovers again.
for try in 1 2 3; do
    xdotool mousemove "$((mx + 300))" "$((my + 10))" sleep 0.2 mousemove "$tip_x" "$tip_y" \
        sleep 0.2 mousemove "$((tip_x + 1))" "$tip_y" 2>/dev/null
    wait_for 10 "the tooltip over $festival_day (try $try)" tooltip_shows || continue
    steady_shot "$E2E_WORK/tip.png" "$mx" "$my" "$((mw + 260))" "$((mh + 200))" || continue
    tooltip_shows || continue
    "$CONVERT" "$E2E_WORK/tip.png" -crop "${mw}x${mh}+0+0" +repage "$E2E_WORK/under_tip.png"
    differ "$SHOTS/main_window.png" "$E2E_WORK/under_tip.png" 2000 && break
done
differ "$SHOTS/main_window.png" "$E2E_WORK/under_tip.png" 2000 2>/dev/null || fail "no tooltip over $festival_day"
cp "$E2E_WORK/tip.png" "$SHOTS/tooltip_festival_day.png"
echo "ok: the tooltip over $festival_day; screenshot tooltip_festival_day.png"
xdotool mousemove "$((mx + 300))" "$((my + 10))" 2>/dev/null
wait_for "$E2E_LIMIT" "the tooltip to go" tooltip_gone || fail "the tooltip stays after the pointer left"

# The widgets' menus send their commands to their own windows; the commands go there straight
# (the menus' items are checked by the resource and window tests).
# A built-in background picture, 蔚蓝的天空, from the grid's right-click menu.
post_command "$MAIN_TITLE" 32812 '#32770'
setting_becomes s_showpicture 1 || fail "choosing a built-in picture did not switch the picture on"
case "$(setting s_backpicture)" in *skin\\bluesky.jpg) ;; *) fail "picture path $(setting s_backpicture)" ;; esac
changed_shot "$SHOTS/main_window_picture.png" "$SHOTS/main_window.png" 20000 "$mx" "$my" "$mw" "$mh" ||
    fail "the picture does not show"
echo "ok: the month view with a background picture; screenshot main_window_picture.png"

# Another desktop calendar skin, 蓝色, from its menu's 更换皮肤.
window_geometry "$desk"
post_command '桌面日历' 35207
setting_becomes s_deskskin 7 || fail "the desktop calendar did not store skin 7"
changed_shot "$SHOTS/desk_calendar_blue.png" "$SHOTS/desk_calendar_default.png" 5000 "$X" "$Y" "$WIDTH" "$HEIGHT" ||
    fail "the new skin does not show"
echo "ok: the desktop calendar in another skin; screenshot desk_calendar_blue.png"

# The first digital mini clock skin from the clock's 更换皮肤, which lists skins by kind, then id.
read -r digital_id digital_position < <(sqlite3 -separator ' ' RiloCalendar.dll \
    "SELECT k_id, (SELECT COUNT(*) FROM skin b WHERE b.k_type < a.k_type OR (b.k_type = a.k_type AND b.k_id < a.k_id))
     FROM skin a WHERE k_type = 1 ORDER BY k_id LIMIT 1")
post_command '迷你时钟' "$((36000 + digital_position))"
setting_becomes s_clockskin "$digital_id" || fail "the mini clock did not store skin $digital_id"
resized() { window_geometry "$clock" && [ "${WIDTH}x${HEIGHT}" != "$analogue_size" ]; }
wait_for "$E2E_LIMIT" "the mini clock to take the digital face's size" resized || fail "the clock kept its size"
steady_shot "$SHOTS/mini_clock_digital.png" "$X" "$Y" "$WIDTH" "$HEIGHT" "$((WIDTH * HEIGHT / 10))" || fail "no steady digital clock"
echo "ok: the mini clock in a digital skin; screenshot mini_clock_digital.png"

# The main window's menu button opens its menu; the keyboard moves in it; Escape closes it.
open_button_menu
menu_key_down 1
grab "$SHOTS/button_menu.png" "$MENU_X" "$MENU_Y" "$MENU_W" "$MENU_H"
menu_dismiss
visible "$MAIN_TITLE" || fail "the main window went with its menu"
echo "ok: the button menu opens with its first item highlighted and closes; screenshot button_menu.png"

# The dialogs: one file of steps per subsystem, tests/e2e/steps_NAME.sh defining steps_NAME;
# RILO_E2E_STEPS="notes reminders" runs only those.
for steps_file in "$HERE"/steps_*.sh; do
    name=${steps_file##*/steps_}
    if [ -n "${RILO_E2E_STEPS:-}" ]; then
        case " $RILO_E2E_STEPS " in *" ${name%.sh} "*) ;; *) continue ;; esac
    fi
    # shellcheck source=/dev/null
    . "$steps_file"
    "steps_${name%.sh}"
    visible "$MAIN_TITLE" || fail "the main window went during the steps of ${name%.sh}"
done

# Quit: the tray menu's last item, "退出", by the pointer (see lib.sh for why not the keys),
# then yes.
open_tray_menu
menu_hover_last
import -window root "$SHOTS/tray_menu.png"
echo "ok: tray menu screenshot $SHOTS/tray_menu.png"
xdotool click 1 2>/dev/null
wait_menu_closed || fail "the tray menu stayed open after a click on 退出"
wait_window '操作提示' || fail "quit asked nothing"
answer_box '操作提示' 6 "$pid"  # yes
process_gone "$pid" || fail "the program did not end after quitting"
echo "ok: quits after the question"
grep -q 'DeskPos=[0-9]*,[0-9]*,[-0-9]*,[-0-9]*,[-0-9]*,[-0-9]*,40,600' "$E2E_WORK/RiloCalendar.ini" ||
    fail "the desktop calendar's place was not stored: $(tr -d '\r' <"$E2E_WORK/RiloCalendar.ini" | tr '\n' ' ')"
echo "ok: the desktop calendar's place is stored for the next start"

# A damaged holidays.txt beside the program: one error box at start, then the program runs on
# with its built-in arrangement.
printf 'version 2099 2098-11-01\n2099-01-01\t休\n' >"$E2E_WORK/holidays.txt"
"$E2E_WINE_RUN" "$E2E_WORK/RiloCalendar.exe" >/dev/null 2>&1 &
PIDS+=("$!")
wait_window '错误提示' 60 || fail "a damaged holidays.txt was not told"
box_text=$(helper text '错误提示' 65535 | tr -d '\r')
case "$box_text" in *holidays.txt*第2行*) ;; *) fail "the damaged holidays.txt box says: $box_text" ;; esac
pid=$(program_pid) || fail "no RiloCalendar.exe process after the holidays box"
post_command '错误提示' 1  # OK
wait_window_gone '错误提示' || fail "the holidays box stayed"
wait_for 60 "the main window to be created" main_created || fail "no main window after the holidays box"
wait_for "$E2E_LIMIT" "the tray icon" tray_shows || fail "no tray icon after the holidays box"
post_command "$MAIN_TITLE" 32787  # 退出
wait_window '操作提示' || fail "quit asked nothing"
answer_box '操作提示' 6 "$pid"
echo "ok: a damaged holidays.txt is told once at start and the program runs on"
