# shellcheck shell=bash
# The festival dialogs while the program runs with its main window shown: the list through the
# menu button's command with each type, its right-click menu, the editor adding a weekday
# festival that the database then holds, and deleting it again. Sourced by run_program.sh,
# which gives lib.sh, MAIN_TITLE, SHOTS and E2E_WORK.

# fest_click TITLE ID [BUTTON]: a pointer click on control ID of the window TITLE.
fest_click() {
    local bx by bw bh
    read -r bx by bw bh < <(helper rect "$1" "$2" | tr -d '\r') || fail "\"$1\" has no control $2"
    xdotool mousemove "$((bx + bw / 2))" "$((by + bh / 2))" click "${3:-1}" 2>/dev/null
}

# fest_rows WHERE: the stored festivals matching the condition, "type|weekno|enable" each.
fest_rows() { sqlite3 -cmd ".timeout 3000" "$E2E_WORK/RiloCalendar.dll" "SELECT f_type, f_weekno, f_enable FROM festivals WHERE $1"; }
fest_stored() { [ "$(fest_rows "$1")" = "$2" ]; }

# The open menu's first item under the pointer until it shows highlighted, then a click on it.
fest_choose_first_item() {
    local try
    read_menu || fail "no menu is open"
    for try in 1 2 3; do
        xdotool mousemove "$((MENU_X + MENU_W / 2 + try))" "$((MENU_Y + 12))" 2>/dev/null
        wait_for 10 "the menu's first item to be highlighted (try $try)" highlight_below -1 && break
    done
    xdotool click 1 2>/dev/null
    wait_menu_closed || fail "the festival menu stayed open"
}

# The system's save chooser, titled in the display language.
fest_save_chooser() { visible 另存为 || visible "Save As"; }
fest_no_save_chooser() { ! fest_save_chooser; }

steps_festivals() {
    local list=自定义节日 editor=节日编辑 lx ly lw lh shot
    post_command "$MAIN_TITLE" 32815  # 节日设置
    wait_window "$list" || fail "节日设置 opened no festival list"
    lx=$X ly=$Y lw=$WIDTH lh=$HEIGHT
    steady_shot "$SHOTS/festival_list_solar.png" "$lx" "$ly" "$lw" "$lh" || fail "no steady festival list"
    echo "ok: the festival list shows the Gregorian festivals; screenshot festival_list_solar.png"
    for shot in 1026:lunar 1027:weekday; do
        fest_click "$list" "${shot%%:*}"
        changed_shot "$SHOTS/festival_list_${shot#*:}.png" "$SHOTS/festival_list_solar.png" 500 \
            "$lx" "$ly" "$lw" "$lh" || fail "the ${shot#*:} festivals do not show"
        echo "ok: the festival list shows the ${shot#*:} festivals; screenshot festival_list_${shot#*:}.png"
    done

    # A right click on the list opens 节日操作; its first item adds a festival of the shown type.
    local rx ry rw rh
    read -r rx ry rw rh < <(helper rect "$list" 1113 | tr -d '\r') || fail "the list has no report list"
    open_menu_by mousemove "$((rx + rw / 2))" "$((ry + rh - 20))" click 3
    read_menu
    grab "$SHOTS/festival_menu.png" "$lx" "$ly" "$((MENU_X + MENU_W - lx + 10))" "$((MENU_Y + MENU_H - ly + 10))"
    fest_choose_first_item
    wait_window "$editor" || fail "添加新的节日 opened no editor"
    fest_click "$editor" 1105
    xdotool type --delay 60 E2E 2>/dev/null
    steady_shot "$SHOTS/festival_editor.png" "$X" "$Y" "$WIDTH" "$HEIGHT" || fail "no steady festival editor"
    echo "ok: the editor of a new weekday festival shows; screenshot festival_editor.png"
    fest_click "$editor" 1  # 保存
    wait_window_gone "$editor" || fail "保存 left the editor open"
    wait_for "$E2E_LIMIT" "the new festival to be stored" fest_stored "f_name = 'E2E'" "2|1|1" ||
        fail "the new festival was stored as \"$(fest_rows "f_name = 'E2E'")\""
    echo "ok: 保存 stores the new weekday festival, shown, on the first Sunday"

    # It is selected at the top: 删除选中节日 asks, and yes deletes it.
    post_command "$list" 32808
    wait_window 操作提示 || fail "删除选中节日 asked nothing"
    fest_click 操作提示 6  # 是
    wait_window_gone 操作提示 || fail "the question stayed"
    wait_for "$E2E_LIMIT" "the festival to be deleted" fest_stored "f_name = 'E2E'" "" ||
        fail "the festival is still stored"
    echo "ok: 删除选中节日 deletes the festival after the question"

    # 导出日历... asks for a file through the system's save chooser and writes there the calendar
    # of today and the next ten years: what rilocal ics gives for the same database and days.
    local ics="$E2E_WORK/e2e_export.ics" today last
    fest_click "$list" 1120
    wait_for "$E2E_LIMIT" "the save chooser" fest_save_chooser || fail "导出日历... asked for no file"
    xdotool key End shift+Home 2>/dev/null
    xdotool type --delay 30 "Z:${ics//\//\\}" 2>/dev/null
    xdotool key Return 2>/dev/null
    wait_for "$E2E_LIMIT" "the calendar file" test -s "$ics" || fail "导出日历... wrote no $ics"
    wait_for "$E2E_LIMIT" "the save chooser to go" fest_no_save_chooser || fail "the save chooser stayed"
    today=$(date +%F)
    last=$(date -d "$today +10 years -1 day" +%F)
    RILO_WINE_CONSOLE=1 "$E2E_WINE_RUN" ./rilocal.exe ics --db RiloCalendar.dll "$today" "$last" >"$E2E_WORK/e2e_cli.ics" ||
        fail "rilocal ics failed"
    cmp -s "$ics" "$E2E_WORK/e2e_cli.ics" || fail "the exported calendar differs from rilocal ics $today $last"
    /usr/bin/python3 -c 'import icalendar, sys; assert len(icalendar.Calendar.from_ical(open(sys.argv[1], "rb").read()).walk("VEVENT")) > 250' \
        "$ics" || fail "the exported calendar does not parse as a calendar of ten years"
    echo "ok: 导出日历... saves the next ten years where the chooser says, as rilocal ics does"

    # The list closes only through its close box (Enter and Escape are swallowed).
    xdotool mousemove "$((lx + lw - 12))" "$((ly + 11))" click 1 2>/dev/null
    wait_window_gone "$list" || fail "the close box left the festival list open"
    echo "ok: the festival list closes through its close box"
}
