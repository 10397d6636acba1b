# shellcheck shell=bash
# Reminders while the program runs: two made in the editor through the list (each page of the
# editor saved as a screenshot), both firing into one alarm window within the due check's five
# seconds, Esc closing it, one deleted again from the list, and a yearly lunar one made. Sourced by run_program.sh, which gives lib.sh,
# MAIN_TITLE and SHOTS.

reminder_count() { sqlite3 "$E2E_WORK/RiloCalendar.dll" "SELECT COUNT(*) FROM reminder $1"; }
reminder_count_is() { [ "$(reminder_count "$1")" = "$2" ]; }

# press_control TITLE ID: a click in the middle of the window's control.
press_control() {
    local cx cy cw ch
    read -r cx cy cw ch < <(helper rect "$1" "$2" | tr -d '\r') || fail "\"$1\" has no control $2"
    xdotool mousemove "$((cx + cw / 2))" "$((cy + ch / 2))" click 1 2>/dev/null
}
# close_box TITLE: the close box at the caption's right end.
close_box() {
    local wx wy ww wh
    read -r wx wy ww wh < <(helper rect "$1" | tr -d '\r') || fail "no window \"$1\""
    xdotool mousemove "$((wx + ww - 14))" "$((wy + 12))" click 1 2>/dev/null
}

# new_reminder SUBJECT [SHOTS]: 增加 in the list, the subject typed, 保存; with SHOTS, a
# screenshot of each of the editor's pages first.
new_reminder() {
    local before
    before=$(reminder_count "")
    post_command '计划提醒设置' 1022  # 增加
    wait_window '提醒信息' || fail "增加 opened no editor"
    local ex=$X ey=$Y ew=$WIDTH eh=$HEIGHT
    press_control '提醒信息' 1109
    xdotool type --delay 40 "$1" 2>/dev/null
    if [ -n "${2:-}" ]; then
        # The caret blinks in the subject: a few pixels may change between two grabs.
        steady_shot "$SHOTS/reminder_editor_body.png" "$ex" "$ey" "$ew" "$eh" 60 || fail "no steady editor"
        local tx ty tw th page=1 name
        read -r tx ty tw th < <(helper rect '提醒信息' 1037 | tr -d '\r')
        for name in date extra; do
            cp "$SHOTS/reminder_editor_body.png" "$E2E_WORK/editor_before.png"
            [ "$name" = extra ] && cp "$SHOTS/reminder_editor_date.png" "$E2E_WORK/editor_before.png"
            # The tabs' headings: about 60 pixels each from the tab control's left edge.
            xdotool mousemove "$((tx + 30 + page * 58))" "$((ty + 10))" click 1 2>/dev/null
            changed_shot "$SHOTS/reminder_editor_$name.png" "$E2E_WORK/editor_before.png" 500 "$ex" "$ey" "$ew" "$eh" 60 ||
                fail "the editor's page $name does not show"
            page=$((page + 1))
        done
        echo "ok: the reminder editor's three pages; screenshots reminder_editor_{body,date,extra}.png"
    fi
    post_command '提醒信息' 1093  # 保存
    wait_window_gone '提醒信息' || fail "保存 left the editor open (subject \"$1\")"
    wait_for "$E2E_LIMIT" "the new reminder's row" reminder_count_is "" "$((before + 1))" ||
        fail "保存 stored no reminder"
}

# lunar_reminder: a yearly lunar reminder on 正月三十, made on the page "提醒日期", and listed by rilocal on the day of its first alarm, which is 正月三十
# or, in a year whose first month has 29 days, 廿九.
lunar_reminder() {
    post_command '计划提醒设置' 1022  # 增加
    wait_window '提醒信息' || fail "增加 opened no editor"
    local ex=$X ey=$Y ew=$WIDTH eh=$HEIGHT tx ty tw th
    press_control '提醒信息' 1109
    xdotool type --delay 40 "e2e lunar" 2>/dev/null
    read -r tx ty tw th < <(helper rect '提醒信息' 1037 | tr -d '\r')
    xdotool mousemove "$((tx + 30 + 58))" "$((ty + 10))" click 1 2>/dev/null
    wait_for "$E2E_LIMIT" "the page 提醒日期" helper rect '提醒信息' 1265 || fail "the page 提醒日期 does not show"
    press_control '提醒信息' 1265  # 每年(农历)
    helper choose '提醒信息' 1268 29 || fail "could not choose the lunar day 三十"
    steady_shot "$SHOTS/reminder_editor_lunar.png" "$ex" "$ey" "$ew" "$eh" 60 || fail "no steady editor"
    post_command '提醒信息' 1093  # 保存
    wait_window_gone '提醒信息' || fail "保存 left the editor open (the lunar reminder)"
    local rule="WHERE r_subject = 'e2e lunar' AND r_freq = 6 AND r_month = 1 AND r_day = 30 AND r_leapmonth = 0"
    wait_for "$E2E_LIMIT" "the lunar reminder's row" reminder_count_is "$rule" 1 ||
        fail "保存 stored no lunar reminder on 正月三十"
    local alarm on out
    alarm=$(sqlite3 "$E2E_WORK/RiloCalendar.dll" "SELECT r_alarmtime FROM reminder WHERE r_subject = 'e2e lunar'")
    on=$(date -d "@$alarm" +%F)
    out=$(cd "$E2E_WORK" && RILO_WINE_CONSOLE=1 "$E2E_WINE_RUN" ./rilocal.exe --db RiloCalendar.dll day "$on" 2>&1 |
        tr -d '\r')
    grep -q "^提醒  \[[0-9:]*\] e2e lunar$" <<<"$out" || fail "rilocal day $on does not list the lunar reminder: $out"
    grep -Eq "^农历  [0-9]+年正月(三十|廿九)$" <<<"$out" || fail "the lunar reminder fires on $on, not on 正月三十: $out"
    echo "ok: a yearly lunar reminder on 正月三十 is stored with its rule and listed by rilocal on $on; screenshot reminder_editor_lunar.png"
}

steps_reminders() {
    # The main window goes to the tray meanwhile (its close button, with s_mintray 1): under
    # Wine a window the program activates is raised above the topmost alarm window.
    post_command "$MAIN_TITLE" 3078
    wait_window_gone "$MAIN_TITLE" || fail "the close button left the main window shown"
    post_command "$MAIN_TITLE" 32792  # 计划提醒
    wait_window '计划提醒设置' || fail "计划提醒 opened no list"
    new_reminder "e2e first" shots
    [ "$(sqlite3 "$E2E_WORK/RiloCalendar.dll" "SELECT r_popupwindow FROM reminder WHERE r_subject = 'e2e first'")" = 1 ] ||
        fail "a new reminder is not stored with its popup box"
    close_box '计划提醒设置'
    wait_window_gone '计划提醒设置' || fail "the close box left the list open"
    # Made for the present moment, it fires within the due check's five seconds.
    wait_window 'e2e first' 15 || fail "no alarm window for the new reminder"
    echo "ok: a reminder made in the editor through the list fires into the alarm window"

    # A second one, made while the alarm window is open, adds its line to it. The list opens
    # under the topmost alarm window; its close box lies beyond the alarm window's right edge.
    post_command "$MAIN_TITLE" 32816  # 计划提醒设置, the button menu's command
    wait_window '计划提醒设置' || fail "计划提醒设置 opened no list"
    new_reminder "e2e second"
    close_box '计划提醒设置'
    wait_window_gone '计划提醒设置' || fail "the close box left the list open"
    wait_for 15 "both reminders to have fired" reminder_count_is "WHERE r_lastalarmtime > 0" 2 ||
        fail "the second reminder did not fire"
    hidden 'e2e second' || fail "the second reminder opened a window of its own"
    wait_window 'e2e first'
    steady_shot "$SHOTS/alarm_window_two_lines.png" "$X" "$Y" "$WIDTH" "$HEIGHT" || fail "no steady alarm window"
    echo "ok: the second reminder adds its line to the open alarm window; screenshot alarm_window_two_lines.png"
    # Esc in its list closes it.
    press_control 'e2e first' 1189
    xdotool key Escape 2>/dev/null
    wait_window_gone 'e2e first' || fail "Esc left the alarm window open"
    echo "ok: Esc closes the alarm window"

    # The list under "所有": both rows, red now that they have fired.
    post_command "$MAIN_TITLE" 32792
    wait_window '计划提醒设置' || fail "计划提醒 opened no list"
    press_control '计划提醒设置' 1018
    steady_shot "$SHOTS/reminder_list.png" "$X" "$Y" "$WIDTH" "$HEIGHT" || fail "no steady reminder list"
    echo "ok: the reminder list; screenshot reminder_list.png"
    # The first row selected and deleted after the question.
    local lx ly lw lh
    read -r lx ly lw lh < <(helper rect '计划提醒设置' 1017 | tr -d '\r')
    xdotool mousemove "$((lx + 60))" "$((ly + 30))" click 1 2>/dev/null
    post_command '计划提醒设置' 1024  # 删除
    wait_window '操作提示' || fail "删除 asked nothing"
    press_control '操作提示' 6  # 是
    wait_window_gone '操作提示' || fail "the question stayed"
    wait_for "$E2E_LIMIT" "the row to be deleted" reminder_count_is "" 1 || fail "删除 deleted nothing"
    echo "ok: 删除 deletes the selected reminder after the question"
    lunar_reminder
    close_box '计划提醒设置'
    wait_window_gone '计划提醒设置' || fail "the close box left the list open"
    post_command "$MAIN_TITLE" 32832  # 显示Rilo日历
    wait_window "$MAIN_TITLE" || fail "the main window did not come back from the tray"
}
