# shellcheck shell=bash
# The ways the date shows at the taskbar. Under Wine's own tray (no taskbar with a notification
# area) the tray icon, drawn for the day, whose tip gives the full date; then a taskbar without a
# classic clock (the Windows tests' stand-in, as Windows 11's) comes up and says TaskbarCreated:
# the lunar window docks by its notification area, a right click on it opens the tray menu, the
# settings dialog names the way; when that taskbar ends, the tray icon is back. Sourced by
# run_program.sh, which gives lib.sh, BUILD, SHOTS, PIDS and MAIN_TITLE.

docked_rect() { helper shown RiloTaskbarLunarWindow | tr -d '\r' | grep .; }
tip_rect() { helper shown tooltips_class32 | tr -d '\r' | grep .; }

# hover_tip X Y FILE: rests the pointer there until a tip shows, then keeps a picture of the
# pointer's neighbourhood with the tip.
hover_tip() {
    local try x y w h
    for try in 1 2 3; do
        xdotool mousemove "$(($1 + 60))" "$(($2 - 80))" sleep 0.2 mousemove "$1" "$2" sleep 0.2 \
            mousemove "$(($1 + 1))" "$2" 2>/dev/null
        wait_for 10 "a tip at $1,$2 (try $try)" tip_rect >/dev/null && break
    done
    read -r x y w h < <(tip_rect) || return 1
    # The tip with the place it points at.
    local left=$((x < $1 - 40 ? x : $1 - 40)) top=$((y < $2 - 30 ? y : $2 - 30))
    ((left < 0)) && left=0
    ((top < 0)) && top=0
    local right=$((x + w > $1 + 40 ? x + w : $1 + 40)) bottom=$((y + h > $2 + 30 ? y + h : $2 + 30))
    grab "$3" "$left" "$top" "$((right - left))" "$((bottom - top))"
}

steps_taskbar() {
    local standin x y w h line
    tray_icon || fail "no tray window"
    if hover_tip "$ICON_X" "$ICON_Y" "$SHOTS/tray_tip.png"; then
        echo "ok: the tray icon's tip; screenshot tray_tip.png"
    else
        # Wine's own tray shows the tip only where its window manager lets it; the tip's text
        # is checked by the Windows tests.
        echo "note: no tip over Wine's tray icon"
    fi
    xdotool mousemove 640 400 2>/dev/null

    "$E2E_WINE_RUN" "$BUILD/rilo_standin_taskbar.exe" 200 noclock >/dev/null 2>&1 &
    standin=$!
    PIDS+=("$standin")
    wait_for "$E2E_LIMIT" "the lunar window docked in the taskbar" docked_rect >/dev/null ||
        fail "no lunar window docked in a taskbar without a classic clock"
    read -r x y w h < <(docked_rect)
    ((h >= 20 && w > 20)) || fail "the docked window is ${w}x$h"
    # The stand-in's notification area (300 pixels) follows the window on its right.
    steady_shot "$SHOTS/taskbar_lunar_window.png" 0 "$y" "$((x + w + 300))" "$h" ||
        fail "no steady docked window"
    echo "ok: the lunar window docks by the notification area (${w}x$h at $x,$y); screenshot taskbar_lunar_window.png"
    xdotool mousemove 640 400 2>/dev/null
    if hover_tip "$((x + w / 2))" "$((y + h / 2))" "$SHOTS/taskbar_lunar_window_tip.png"; then
        echo "ok: the docked window's tip; screenshot taskbar_lunar_window_tip.png"
    else
        fail "no tip over the docked window"
    fi

    # A right click opens the tray menu, from the program's own loop. The window is its glyphs:
    # a click between two of them reaches the taskbar, so the pointer moves along the line.
    local dx opened=
    for dx in 0 -3 3 -7 7 -11 11 -15 15; do
        xdotool mousemove "$((x + w / 2 + dx))" "$((y + h / 2))" click 3 2>/dev/null
        if wait_for 2 "a pop-up menu" menu_open >/dev/null 2>&1; then opened=1 && break; fi
    done
    [ -n "$opened" ] || fail "a right click on the docked window opened no menu"
    menu_dismiss
    echo "ok: a right click on the docked window opens the tray menu"

    post_command "$MAIN_TITLE" 32793  # 软件设置
    wait_window '系统配置' || fail "the settings dialog did not open"
    line=$(helper text '系统配置' 1079 | tr -d '\r')
    [ "$line" = "正在使用: 任务栏农历窗" ] || fail "the settings dialog says \"$line\""
    steady_shot "$SHOTS/settings_dialog_docked.png" "$X" "$Y" "$WIDTH" "$HEIGHT" || fail "no steady settings dialog"
    post_command '系统配置' 1029  # 关闭
    wait_window_gone '系统配置' || fail "the settings dialog stayed"
    echo "ok: the settings dialog names the way in use: $line; screenshot settings_dialog_docked.png"

    kill "$standin" 2>/dev/null || true
    wait_for "$E2E_LIMIT" "the taskbar to end" process_gone "$standin" || fail "the stand-in taskbar stays"
    wait_for "$E2E_LIMIT" "the docked window to go" eval '! docked_rect >/dev/null' || fail "the docked window stays"
    wait_for "$E2E_LIMIT" "the tray icon again" tray_shows || fail "no tray icon after the taskbar ended"
    echo "ok: the taskbar ends and the tray icon is back"

    # A taskbar with the classic clock (the stand-in's, painted magenta, at 400,H-40 200x40):
    # the hook draws the time, the weekday and the lunar text in it.
    "$E2E_WINE_RUN" "$BUILD/rilo_standin_taskbar.exe" 200 >/dev/null 2>&1 &
    standin=$!
    PIDS+=("$standin")
    local screen_h clock_y
    screen_h=$(xdotool getdisplaygeometry | cut -d' ' -f2)
    clock_y=$((screen_h - 40))
    clock_taken() {
        grab "$E2E_WORK/clock.png" 400 "$clock_y" 200 40 &&
            [ "$("$CONVERT" "$E2E_WORK/clock.png" -fill black +opaque '#FF00FF' -fill white -opaque '#FF00FF' \
                -format '%[fx:int(mean*100)]' info:)" -lt 10 ]
    }
    wait_for "$E2E_LIMIT" "the hook to draw the stand-in's clock" clock_taken ||
        fail "the classic clock of a new taskbar was not taken"
    steady_shot "$SHOTS/taskbar_clock.png" 0 "$clock_y" 600 40 200 || fail "no steady taskbar clock"
    echo "ok: the classic clock of a new taskbar shows the lunar text; screenshot taskbar_clock.png"
    kill "$standin" 2>/dev/null || true
    wait_for "$E2E_LIMIT" "the taskbar to end" process_gone "$standin" || fail "the stand-in taskbar stays"
    wait_for "$E2E_LIMIT" "the tray icon again" tray_shows || fail "no tray icon after the clock's taskbar ended"
    echo "ok: the clock's taskbar ends and the tray icon is back"
}
