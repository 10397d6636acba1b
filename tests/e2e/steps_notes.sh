# shellcheck shell=bash
# Sticky notes across restarts and a crash: a note is made from the tray's 新建便签, typed in
# Chinese, made bold and coloured through its own menu's choosers, saved, and found again with
# the same body and place after a restart; rolled up and moved, it keeps its full size across
# another; killed in the middle of saves, its body file stays a whole RTF document; deleted,
# its row and file go. Sourced by run_program.sh (lib.sh, MAIN_TITLE, SHOTS, pid and the
# program's start and quit helpers), which finds the program running again afterwards.

NOTE_TITLE='新便签'
NOTE_TEXT='今天下午三点开会'

notes_rows() { sqlite3 "$E2E_WORK/RiloCalendar.dll" "SELECT count(*) FROM memo"; }
notes_rows_are() { [ "$(notes_rows)" = "$1" ]; }
# note_column NAME: that column of the one note.
note_column() { sqlite3 "$E2E_WORK/RiloCalendar.dll" "SELECT $1 FROM memo LIMIT 1"; }
note_place() { note_column "m_left || ',' || m_top || ' ' || m_width || 'x' || m_height || ' ' || m_extend"; }
note_place_is() { [ "$(note_place)" = "$1" ]; }
note_left_is_not() { [ "$(note_column m_left)" != "$1" ]; }
note_body() { echo "$E2E_WORK/memo/$(note_column m_rtf)"; }
# whole_rtf FILE: the file holds a complete document, "{\rtf" to its closing brace.
whole_rtf() {
    [ "$(head -c 5 "$1")" = '{\rtf' ] && [ "$(tr -d '\r\n\000' <"$1" | tail -c 1)" = '}' ]
}
# note_at GEOMETRY: the note window shows at "X,Y WxH".
note_at() { window_geometry "$NOTE_WINDOW" && [ "$X,$Y ${WIDTH}x$HEIGHT" = "$1" ]; }

notes_quit() {
    post_command "$MAIN_TITLE" 32787
    wait_window '操作提示' || fail "退出 asked nothing"
    answer_box '操作提示' 6 "$pid"
    process_gone "$pid" || fail "the program did not end"
}

notes_start() {
    "$E2E_WINE_RUN" ./RiloCalendar.exe >/dev/null 2>&1 &
    PIDS+=("$!")
    wait_for 60 "the main window to be created again" main_created || fail "the program did not start again"
    wait_for "$E2E_LIMIT" "the tray icon" tray_shows || fail "no tray icon after the restart"
    pid=$(program_pid) || fail "no RiloCalendar.exe process after the restart"
}

# notes_open_from_tray: the tray menu lists the notes (its note items are numbered as it is
# built), then the first one is chosen.
notes_open_from_tray() {
    open_tray_menu
    xdotool mousemove 1200 980 click 1 2>/dev/null
    wait_menu_closed || fail "the tray menu stayed open"
    post_command "$MAIN_TITLE" 40001
    wait_window "$NOTE_TITLE" || fail "the tray's first note item opened no note"
    NOTE_WINDOW=$WINDOW
}

steps_notes() {
    # A new note from the tray command, typed into, formatted through its choosers.
    post_command "$MAIN_TITLE" 32779
    wait_window "$NOTE_TITLE" || fail "新建便签 opened no note"
    NOTE_WINDOW=$WINDOW
    helper type "$NOTE_TITLE" 1048 "$NOTE_TEXT" || fail "could not type into the note"
    helper send "$NOTE_TITLE" 1048 0x00B1 0 -1 >/dev/null  # EM_SETSEL: all of it
    post_command "$NOTE_TITLE" 32782                        # 文字字体
    wait_window 'Font' || fail "文字字体 opened no font chooser"
    helper select 'Font' 1137 'Bold' || fail "the font chooser offers no bold style"
    post_command 'Font' 1
    wait_window_gone 'Font' || fail "the font chooser stayed"
    post_command "$NOTE_TITLE" 32783                        # 文字颜色
    wait_window 'Color' || fail "文字颜色 opened no colour chooser"
    local cx cy cw ch
    read -r cx cy cw ch < <(helper rect 'Color' 720 | tr -d '\r') || fail "the colour chooser has no basic colours"
    xdotool mousemove "$((cx + 8))" "$((cy + 8))" click 1 2>/dev/null  # the first basic colour
    post_command 'Color' 1
    wait_window_gone 'Color' || fail "the colour chooser stayed"
    helper send "$NOTE_TITLE" 1048 0x00B1 0 0 >/dev/null
    window_geometry "$NOTE_WINDOW"
    steady_shot "$SHOTS/note_editing.png" "$X" "$Y" "$WIDTH" "$HEIGHT" 40 || fail "no steady note in editing"
    post_command "$NOTE_TITLE" 1049                          # 保存便签
    wait_for "$E2E_LIMIT" "the note's row" notes_rows_are 1 || fail "saving stored no row"
    local body
    body=$(note_body)
    whole_rtf "$body" || fail "the saved body is no whole RTF document"
    grep -qE '\\b( |\\)' "$body" && grep -q '\\cf1' "$body" ||
        fail "the body lost its bold or its colour: $(head -c 400 "$body")"
    steady_shot "$SHOTS/note_viewing.png" "$X" "$Y" "$WIDTH" "$HEIGHT" 40 || fail "no steady note in viewing"
    echo "ok: a new note is typed in Chinese, made bold and red, and saved; screenshots note_editing.png, note_viewing.png"

    # Its two dialogs.
    post_command "$NOTE_TITLE" 32780
    wait_window '修改便签标题' || fail "修改标题 opened no dialog"
    steady_shot "$SHOTS/note_title_dialog.png" "$X" "$Y" "$WIDTH" "$HEIGHT" 40 || fail "no steady title dialog"
    post_command '修改便签标题' 1102
    wait_window_gone '修改便签标题' || fail "取消 left the title dialog open"
    post_command "$NOTE_TITLE" 32781
    wait_window '便签操作' || fail "外观设置 opened no dialog"
    steady_shot "$SHOTS/note_colours_dialog.png" "$X" "$Y" "$WIDTH" "$HEIGHT" 40 || fail "no steady colours dialog"
    post_command '便签操作' 1102
    wait_window_gone '便签操作' || fail "取消 left the colours dialog open"
    echo "ok: the title and colours dialogs; screenshots note_title_dialog.png, note_colours_dialog.png"

    # Dragged by its title strip; the place is stored as it goes.
    window_geometry "$NOTE_WINDOW"
    local left=$X
    xdotool mousemove "$((X + 60))" "$((Y + 12))" mousedown 1 sleep 0.3 mousemove "$((X + 10))" "$((Y + 40))" \
        sleep 0.2 mousemove "$((X - 40))" "$((Y + 62))" sleep 0.3 mouseup 1 2>/dev/null
    wait_for "$E2E_LIMIT" "the note's new place to be stored" note_left_is_not "$left" || fail "the move was not stored"
    window_geometry "$NOTE_WINDOW"
    local place="$X,$Y ${WIDTH}x$HEIGHT" md5
    wait_for "$E2E_LIMIT" "the stored place to be $place" note_place_is "$place 1" ||
        fail "the window is at $place, the row says $(note_place)"
    steady_shot "$E2E_WORK/note_before.png" "$X" "$Y" "$WIDTH" "$HEIGHT" 40 || fail "no steady note"
    md5=$(md5sum <"$body")

    notes_quit
    [ "$(md5sum <"$body")" = "$md5" ] || fail "quitting changed the body"
    notes_start
    notes_open_from_tray
    wait_for "$E2E_LIMIT" "the note at $place" note_at "$place" || fail "the note opened at $X,$Y ${WIDTH}x$HEIGHT, not $place"
    steady_shot "$SHOTS/note_reopened.png" "$X" "$Y" "$WIDTH" "$HEIGHT" 40 || fail "no steady note after the restart"
    local apart
    apart=$(pixels_apart "$E2E_WORK/note_before.png" "$SHOTS/note_reopened.png") || fail "cannot compare the notes"
    ((apart < 200)) || fail "the note after the restart differs in $apart pixels; its body: $(head -c 600 "$body")"
    echo "ok: after a restart the tray lists the note and it opens with the same body and place ($place); screenshot note_reopened.png"

    # Rolled up and moved, then a restart: the full size is kept.
    post_command "$NOTE_TITLE" 1034
    wait_for "$E2E_LIMIT" "the note to roll up" note_at "${place% *} 250x50" || fail "the note did not roll up"
    steady_shot "$SHOTS/note_rolled_up.png" "$X" "$Y" "$WIDTH" "$HEIGHT" 40 || fail "no steady rolled-up note"
    left=$X
    xdotool mousemove "$((X + 60))" "$((Y + 12))" mousedown 1 sleep 0.3 mousemove "$((X + 90))" "$((Y + 30))" \
        sleep 0.2 mousemove "$((X + 160))" "$((Y + 50))" sleep 0.3 mouseup 1 2>/dev/null
    wait_for "$E2E_LIMIT" "the rolled-up note's new place to be stored" note_left_is_not "$left" ||
        fail "the move of the rolled-up note was not stored"
    window_geometry "$NOTE_WINDOW"
    local rolled="$X,$Y"
    wait_for "$E2E_LIMIT" "the stored place to be $rolled" note_place_is "$rolled ${place#* } 0" ||
        fail "rolled up at $rolled, the row says $(note_place), not the full size ${place#* }"
    notes_quit
    notes_start
    note_place_is "$rolled ${place#* } 0" || fail "after the restart the row says $(note_place)"
    notes_open_from_tray
    wait_for "$E2E_LIMIT" "the note rolled up at $rolled" note_at "$rolled 250x50" || fail "the note opened at $X,$Y ${WIDTH}x$HEIGHT"
    post_command "$NOTE_TITLE" 1034
    wait_for "$E2E_LIMIT" "the note to unroll" note_at "$rolled ${place#* }" || fail "unrolled to ${WIDTH}x$HEIGHT, not ${place#* }"
    echo "ok: rolled up, moved and restarted, the note unrolls to its full size ${place#* }; screenshot note_rolled_up.png"

    # Killed while it saves again and again: the body is always a whole old or new document.
    local kills
    for kills in 1 2; do
        (for _ in $(seq 40); do
            helper post "$NOTE_TITLE" 1049 && helper type "$NOTE_TITLE" 1048 "记" && helper post "$NOTE_TITLE" 1049 || break
        done) >/dev/null 2>&1 &
        local loop=$!
        sleep "$kills"
        kill -9 "$pid"
        wait_for "$E2E_LIMIT" "the killed program to end" process_gone "$pid" || fail "kill -9 did not end the program"
        wait "$loop" 2>/dev/null || true
        whole_rtf "$body" || fail "after kill -9 number $kills the body is no whole RTF: $(tail -c 200 "$body")"
        notes_start
        [ "$kills" = 2 ] || notes_open_from_tray
    done
    echo "ok: killed twice in the middle of saves, the body file is a whole RTF document each time"

    # Deleted: the row and the file go.
    notes_open_from_tray
    post_command "$NOTE_TITLE" 1033
    wait_window '操作提示' || fail "删除便签 asked nothing"
    post_command '操作提示' 6  # 是
    wait_for "$E2E_LIMIT" "the note's row to go" notes_rows_are 0 || fail "the row stayed after deleting"
    wait_window_gone "$NOTE_TITLE" || fail "the deleted note's window stayed"
    [ ! -e "$body" ] || fail "the body file stayed after deleting"
    echo "ok: deleting the note removes its row, its body file and its window"

    post_command "$MAIN_TITLE" 32832
    wait_window "$MAIN_TITLE" || fail "the main window did not show again"
}
