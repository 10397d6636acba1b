# shellcheck shell=bash
# The time services while the program runs: the spoken time on its command, the time and date
# dialog with its zone list, a synchronisation with the script's own SNTP server on 127.0.0.1
# (an hour ahead, which Wine refuses to set: the dialog says so), the refusal to close while it
# runs, and 应用 storing the 12-hour choice. Sourced by run_program.sh, which gives lib.sh,
# MAIN_TITLE, SHOTS, E2E_TIME_PORT and the program's profile naming that server.

# close_time_dialog: 关闭 until the dialog goes; while the synchronisation still shows its
# result the dialog says "正在同步, 不能关闭窗口", which is answered and the close tried again.
close_time_dialog() {
    local try
    for try in 1 2 3 4 5 6; do
        post_command '时间日期设置' 1029
        wait_window_gone '时间日期设置' 2 2>/dev/null && return 0
        if visible '操作提示'; then
            post_command '操作提示' 1
            wait_window_gone '操作提示' || fail "the busy message stays"
        fi
    done
    fail "关闭 left the time and date dialog open"
}

steps_timeservices() {
    # "播报当前时间": the announcement runs on its own thread; the program keeps answering.
    post_command "$MAIN_TITLE" 32801
    visible "$MAIN_TITLE" || fail "the program went after 播报当前时间"
    echo "ok: 播报当前时间 starts an announcement and the program carries on"

    post_command "$MAIN_TITLE" 32798
    wait_window '时间日期设置' || fail "时间日期设置 opened no dialog"
    # Its time field follows the clock: the digits may change between two grabs.
    local dx=$X dy=$Y dw=$WIDTH dh=$HEIGHT slack=$((WIDTH * HEIGHT / 40))
    steady_shot "$SHOTS/time_date_dialog.png" "$dx" "$dy" "$dw" "$dh" "$slack" || fail "no steady time and date dialog"
    echo "ok: the time and date dialog shows; screenshot time_date_dialog.png"

    # 立即同步时间 with the script's server, which answers once with the time an hour ahead.
    RILO_WINE_CONSOLE=1 "$E2E_WINE_RUN" "$BUILD/tests/time_server.exe" "$E2E_TIME_PORT" 3600 1 >/dev/null 2>&1 &
    PIDS+=("$!")
    local server=$!
    post_command '时间日期设置' 1053
    wait_window '错误提示' 20 || fail "a refused clock change was not told (no 错误提示 after 立即同步时间)"
    # The box stands over the dialog; the slack again covers its running time field.
    steady_shot "$SHOTS/time_sync_refused.png" "$dx" "$dy" "$dw" "$dh" "$slack" || fail "no steady refusal message"
    wait_for "$E2E_LIMIT" "the time server to end after its answer" process_gone "$server" ||
        fail "the program never asked the time server"
    post_command '错误提示' 1
    wait_window_gone '错误提示' || fail "the refusal message stays"
    echo "ok: the clock change that Wine refuses is told; screenshot time_sync_refused.png"
    close_time_dialog
    echo "ok: the dialog closes once the synchronisation has ended"

    # The 12-hour box and 应用: the row takes it, the dialog stays open.
    local before try
    before=$(setting s_play12)
    post_command "$MAIN_TITLE" 32817
    wait_window '时间日期设置' || fail "时间日期设置 from the button menu's command opened no dialog"
    flipped() { [ "$(setting s_play12)" != "$before" ]; }
    for try in 1 2 3; do
        click_item '时间日期设置' 1051
        post_command '时间日期设置' 1028
        wait_for 10 "s_play12 to change after 应用 (try $try)" flipped && break
    done
    flipped || fail "应用 did not store the 12-hour box"
    visible '时间日期设置' || fail "应用 closed the time and date dialog"
    hidden '错误提示' || fail "应用 without an edit reported a failure"
    close_time_dialog
    echo "ok: 应用 stores the 12-hour box ($before -> $(setting s_play12))"

    # The copy that sets the clock for a process without the right: a command line that is not
    # sound ends it at once with ERROR_INVALID_PARAMETER, and it does nothing else.
    local status=0
    timeout 60 "$E2E_WINE_RUN" "$E2E_WORK/RiloCalendar.exe" /settime 12x >/dev/null 2>&1 || status=$?
    [ "$status" = 87 ] || fail "RiloCalendar.exe /settime 12x ended with status $status, not 87"
    visible "$MAIN_TITLE" || fail "the running program went when the clock-setting copy ran"
    echo "ok: the clock-setting copy refuses an unsound command line with status 87"
}
