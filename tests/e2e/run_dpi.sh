#!/usr/bin/env bash
# The program at 96, 144 and 192 DPI. Each scale runs in a fresh copy of the build's Wine prefix
# whose LogPixels (HKCU\Control Panel\Desktop, the value Wine 8 reads) is set to it, so the
# run's own prefix stays at 96 for every other test. At each scale the display-scale tests of
# the Windows unit tests run first, then the program: the main window, the month grid with a
# tooltip, the desktop calendar, the mini clock, a note, the dialogs (the 黄历 panel, the festival
# and reminder editors, the alarm window and the note's dialogs too), the
# day's tray icon and the lunar window docked in a stand-in taskbar are kept as screenshots
# (build/screenshots/dpi_<name>_<dpi>.png), and the main window, the desktop calendar and the
# mini clock must be the factor larger than at 96 (within 2 pixels).
# Usage: run_dpi.sh WINDOWS_BUILD_DIR   (DISPLAY must name a running X server)
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
BUILD="$(cd "$1" && pwd)"
SHOTS="$ROOT/build/screenshots"
CONVERT=convert
[ -x /usr/bin/convert ] && CONVERT=/usr/bin/convert
# shellcheck source=tests/e2e/lib.sh
. "$HERE/lib.sh"
e2e_begin run_dpi.sh "$BUILD" import compare identify "$CONVERT"
SCRATCH=$E2E_WORK

PIDS=()
trap 'end_copies "$SCRATCH"' EXIT
mapfile -t delivered < <(bash "$ROOT/scripts/package.sh" --from "$BUILD" --list)
mkdir -p "$SHOTS"

scaled() { echo $(($1 * $2 / 96)); }
min() { echo $(($1 < $2 ? $1 : $2)); }
# near A B: A and B at most 2 apart.
near() { local d=$(($1 - $2)); ((d >= -2 && d <= 2)); }
tooltip_shows() { helper shown RiloHtmlTooltip >/dev/null; }
docked_rect() { helper shown RiloTaskbarLunarWindow | tr -d '\r' | grep .; }

# shot_dialog DPI COMMAND TITLE NAME [FROM]: the dialog a command of the main window (or of the
# window titled FROM) opens, kept and closed again.
shot_dialog() {
    local dpi=$1 command=$2 title=$3 name=$4 from=${5:-$MAIN_TITLE}
    post_command "$from" "$command"
    wait_window "$title" || fail "command $command opened no \"$title\" at $dpi DPI"
    steady_shot "$SHOTS/dpi_${name}_$dpi.png" "$X" "$Y" "$WIDTH" "$HEIGHT" || fail "no steady $name at $dpi DPI"
    helper close "$title" || fail "could not close \"$title\""
    wait_window_gone "$title" || fail "\"$title\" stays open at $dpi DPI"
}

declare -A main_w main_h desk_w desk_h clock_w clock_h dock_w
run_at() {
    local dpi=$1 app="$SCRATCH/app-$1" pid item
    export WINEPREFIX="$SCRATCH/prefix-$dpi"
    cp -a "${RILO_BUILD:-$ROOT/build}/wineprefix" "$WINEPREFIX"
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    wineserver -k >/dev/null 2>&1 || true

    local told
    told=$(helper dpi | tr -d '\r')
    [ "$told" = "$dpi" ] || fail "the prefix set to $dpi DPI gives $told"
    # The in-process checks at this scale: sizes, fonts, clicks, cut texts.
    (cd "$BUILD" && "$E2E_WINE_RUN" tests/rilo_wintests.exe --gtest_filter='Dpi*:*Dpi*' --gtest_brief=1) \
        >"$SCRATCH/wintests-$dpi.log" 2>&1 || {
        cat "$SCRATCH/wintests-$dpi.log"
        fail "the display-scale tests fail at $dpi DPI"
    }
    echo "ok: the display-scale unit tests pass at $dpi DPI"

    mkdir -p "$app"
    for item in "${delivered[@]}"; do cp -r "$BUILD/${item%/}" "$app/"; done
    printf '[RiloCalendar]\r\nDeskPos=0,0,-1,-1,-1,-1,0,60\r\n' >"$app/RiloCalendar.ini"
    E2E_WORK="$app"
    (cd "$app" && exec "$E2E_WINE_RUN" ./RiloCalendar.exe >/dev/null 2>&1) &
    pid=$!
    PIDS+=("$pid")
    wait_for 60 "the main window at $dpi DPI" main_created || fail "the program did not start at $dpi DPI"
    xdotool mousemove 1270 1010 2>/dev/null

    wait_window '桌面日历' || fail "no desktop calendar at $dpi DPI"
    desk_w[$dpi]=$WIDTH desk_h[$dpi]=$HEIGHT
    steady_shot "$SHOTS/dpi_desk_calendar_$dpi.png" "$X" "$Y" "$WIDTH" "$HEIGHT" || fail "no steady desktop calendar"
    wait_window '迷你时钟' || fail "no mini clock at $dpi DPI"
    clock_w[$dpi]=$WIDTH clock_h[$dpi]=$HEIGHT
    steady_shot "$SHOTS/dpi_mini_clock_$dpi.png" "$X" "$Y" "$WIDTH" "$HEIGHT" "$((WIDTH * HEIGHT / 10))" ||
        fail "no steady mini clock"

    # Both widgets stay on top: out of the way of the main window, which is larger now.
    post_command '桌面日历' 32821  # 隐藏
    post_command '迷你时钟' 32836  # 隐藏
    wait_window_gone '桌面日历' && wait_window_gone '迷你时钟' || fail "the widgets do not hide at $dpi DPI"
    post_command "$MAIN_TITLE" 32832  # 显示Rilo日历
    wait_window "$MAIN_TITLE" || fail "no main window at $dpi DPI"
    local mx=$X my=$Y mw=$WIDTH mh=$HEIGHT
    main_w[$dpi]=$mw main_h[$dpi]=$mh
    near "$mw" "$(scaled 538 "$dpi")" && near "$mh" "$(scaled 436 "$dpi")" ||
        fail "the main window is ${mw}x$mh at $dpi DPI, not $(scaled 538 "$dpi")x$(scaled 436 "$dpi")"
    steady_shot "$SHOTS/dpi_main_window_$dpi.png" "$mx" "$my" "$mw" "$mh" || fail "no steady main window"

    # The tooltip over the 15th: the panel's cells (74 x 51 from (7, 81) of the window, 96-DPI
    # units) at this scale.
    local first cell tip_x tip_y try
    first=$(date -d "$(date +%Y-%m)-01" +%w)
    cell=$((first + 14))
    tip_x=$((mx + $(scaled $((7 + (cell % 7) * 75 + 37)) "$dpi")))
    tip_y=$((my + $(scaled $((81 + (cell / 7) * 52 + 25)) "$dpi")))
    for try in 1 2 3; do
        xdotool mousemove "$((mx + mw / 2))" "$((my + 10))" sleep 0.2 mousemove "$tip_x" "$tip_y" \
            sleep 0.2 mousemove "$((tip_x + 1))" "$tip_y" 2>/dev/null
        wait_for 10 "the tooltip at $dpi DPI (try $try)" tooltip_shows || continue
        steady_shot "$SHOTS/dpi_grid_tooltip_$dpi.png" "$mx" "$my" "$(min $((mw + $(scaled 260 "$dpi"))) $((1280 - mx)))" \
            "$(min $((mh + $(scaled 200 "$dpi"))) $((1024 - my)))" && tooltip_shows && break
    done
    tooltip_shows || fail "no tooltip over the grid at $dpi DPI"
    xdotool mousemove 1270 1010 2>/dev/null

    shot_dialog "$dpi" 32793 '系统配置' settings_dialog
    shot_dialog "$dpi" 32788 '关于Rilo日历' about_dialog
    shot_dialog "$dpi" 32798 '时间日期设置' time_date_dialog
    shot_dialog "$dpi" 32820 '自定义节日' festival_list_dialog
    shot_dialog "$dpi" 32845 '国际城市时间查询' city_time_dialog
    shot_dialog "$dpi" 32850 '黄历' almanac_dialog
    post_command "$MAIN_TITLE" 32820  # 自定义节日, then its 添加
    wait_window '自定义节日' || fail "no festival list at $dpi DPI"
    shot_dialog "$dpi" 32806 '节日编辑' festival_editor '自定义节日'
    helper close '自定义节日' && wait_window_gone '自定义节日' || fail "the festival list stays at $dpi DPI"

    # The reminder editor from the list; its reminder, made for this moment, fires into the alarm
    # window within the due check's five seconds. The main window waits in the tray meanwhile:
    # one the program activates is raised above the topmost alarm window.
    post_command "$MAIN_TITLE" 3078
    wait_window_gone "$MAIN_TITLE" || fail "the close button left the main window shown at $dpi DPI"
    post_command "$MAIN_TITLE" 32792  # 计划提醒
    wait_window '计划提醒设置' || fail "no reminder list at $dpi DPI"
    post_command '计划提醒设置' 1022  # 增加
    wait_window '提醒信息' || fail "增加 opened no reminder editor at $dpi DPI"
    helper settext '提醒信息' 1109 "dpi $dpi" || fail "could not type the reminder's subject"
    # The caret blinks in a field: a few pixels may change between two grabs.
    steady_shot "$SHOTS/dpi_reminder_editor_$dpi.png" "$X" "$Y" "$WIDTH" "$HEIGHT" 60 || fail "no steady reminder editor"
    post_command '提醒信息' 1093  # 保存
    wait_window_gone '提醒信息' || fail "保存 left the reminder editor open at $dpi DPI"
    helper close '计划提醒设置' && wait_window_gone '计划提醒设置' || fail "the reminder list stays at $dpi DPI"
    wait_window "dpi $dpi" 15 || fail "no alarm window at $dpi DPI"
    steady_shot "$SHOTS/dpi_alarm_window_$dpi.png" "$X" "$Y" "$WIDTH" "$HEIGHT" || fail "no steady alarm window"
    helper close "dpi $dpi" && wait_window_gone "dpi $dpi" || fail "the alarm window stays at $dpi DPI"

    post_command "$MAIN_TITLE" 32779  # 新建便签
    wait_window '新便签' || fail "no new note at $dpi DPI"
    steady_shot "$SHOTS/dpi_note_$dpi.png" "$X" "$Y" "$WIDTH" "$HEIGHT" || fail "no steady note"
    shot_dialog "$dpi" 32780 '修改便签标题' note_title_dialog '新便签'
    shot_dialog "$dpi" 32781 '便签操作' note_colours_dialog '新便签'

    # The day's icon in Wine's tray, then the lunar window docked in a taskbar without a classic
    # clock (the Windows tests' stand-in) at this scale.
    if tray_icon; then
        steady_shot "$SHOTS/dpi_tray_icon_$dpi.png" "$X" "$Y" "$WIDTH" "$HEIGHT" || fail "no steady tray icon"
    else
        echo "note: no Wine tray window at $dpi DPI"
    fi
    "$E2E_WINE_RUN" "$BUILD/rilo_standin_taskbar.exe" 200 noclock >/dev/null 2>&1 &
    local standin=$! x y w h
    PIDS+=("$standin")
    wait_for "$E2E_LIMIT" "the lunar window docked at $dpi DPI" docked_rect >/dev/null ||
        fail "no lunar window docked in a taskbar at $dpi DPI"
    read -r x y w h < <(docked_rect)
    dock_w[$dpi]=$w
    steady_shot "$SHOTS/dpi_taskbar_lunar_window_$dpi.png" 0 "$y" "$((x + w + 300))" "$h" ||
        fail "no steady docked window at $dpi DPI"
    kill "$standin" 2>/dev/null || true
    wait_for "$E2E_LIMIT" "the stand-in taskbar to end" process_gone "$standin" || fail "the stand-in taskbar stays"

    kill "$pid" 2>/dev/null || true
    wineserver -k >/dev/null 2>&1 || true
    E2E_WORK=$SCRATCH
    echo "ok: $dpi DPI: main window ${mw}x$mh, desktop calendar ${desk_w[$dpi]}x${desk_h[$dpi]}," \
        "mini clock ${clock_w[$dpi]}x${clock_h[$dpi]}; screenshots dpi_*_$dpi.png"
}

for dpi in 96 144 192; do run_at "$dpi"; done
for dpi in 144 192; do
    for widget in desk clock; do
        declare -n ws="${widget}_w" hs="${widget}_h"
        near "${ws[$dpi]}" "$(scaled "${ws[96]}" "$dpi")" && near "${hs[$dpi]}" "$(scaled "${hs[96]}" "$dpi")" ||
            fail "the $widget is ${ws[$dpi]}x${hs[$dpi]} at $dpi DPI, ${ws[96]}x${hs[96]} at 96"
        unset -n ws hs
    done
done
echo "ok: the main window, the desktop calendar and the mini clock grow by the factor at 144 and 192 DPI"
# The docked line's width follows its font: within a fifth of the factor (glyphs round apart).
for dpi in 144 192; do
    want=$(scaled "${dock_w[96]}" "$dpi")
    ((dock_w[$dpi] * 5 >= want * 4 && dock_w[$dpi] * 5 <= want * 6)) ||
        fail "the docked window is ${dock_w[$dpi]} wide at $dpi DPI, ${dock_w[96]} at 96"
done
echo "ok: the docked lunar window grows with its font: ${dock_w[96]}, ${dock_w[144]}, ${dock_w[192]} pixels wide"
