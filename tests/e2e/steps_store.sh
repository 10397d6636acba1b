# shellcheck shell=bash
# The database file held by another program while the running program saves a setting: the
# save waits, then tells the user in "错误提示" and stores nothing; once the file is free the
# same command stores. Sourced by run_program.sh, which gives lib.sh, MAIN_TITLE and SHOTS.

steps_store() {
    local db="$E2E_WORK/RiloCalendar.dll" before level
    before=$(setting s_desktransparency)
    level=$(((before + 3) % 10))

    # sqlite3 keeps an exclusive lock until it is told to commit through the pipe.
    mkfifo "$E2E_WORK/hold"
    sqlite3 "$db" <"$E2E_WORK/hold" >"$E2E_WORK/hold.out" 2>&1 &
    local holder=$!
    PIDS+=("$holder")
    exec 9>"$E2E_WORK/hold"
    echo "BEGIN EXCLUSIVE; SELECT 'held';" >&9
    held() { grep -q held "$E2E_WORK/hold.out"; }
    wait_for 10 "sqlite3 to hold the database" held || fail "sqlite3 could not lock the database: $(cat "$E2E_WORK/hold.out")"

    post_command '桌面日历' "$((35100 + level))"  # a transparency level from the calendar's menu
    wait_window '错误提示' || fail "a save refused by the held file told nothing"
    steady_shot "$SHOTS/save_refused.png" "$X" "$Y" "$WIDTH" "$HEIGHT" || fail "no steady refusal box"
    post_command '错误提示' 1  # OK
    wait_window_gone '错误提示' || fail "the refusal box stays"
    echo "COMMIT;" >&9
    exec 9>&-
    wait_for 10 "sqlite3 to let go of the database" process_gone "$holder" || fail "sqlite3 did not end"
    setting_is s_desktransparency "$before" || fail "the refused save stored $(setting s_desktransparency)"
    echo "ok: a save while another program holds the database waits, then says so in 错误提示; screenshot save_refused.png"

    post_command '桌面日历' "$((35100 + level))"
    setting_becomes s_desktransparency "$level" || fail "the save after the file was let go stored nothing"
    helper visible '错误提示' && fail "a save that went through was told as refused"
    post_command '桌面日历' "$((35100 + before))"
    setting_becomes s_desktransparency "$before" || fail "the transparency was not put back"
    echo "ok: the same save stores once the file is free"
}
