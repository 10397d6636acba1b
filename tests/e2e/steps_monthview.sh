# shellcheck shell=bash
# The month grid turned from outside as the user does it: the wheel over the grid and the keys
# once it has the focus; the year and month lists show each page. Sourced by run_program.sh,
# which gives lib.sh, MAIN_TITLE, mx and my (the main window's place).

steps_monthview() {
    shown_month() { echo "$(helper text "$MAIN_TITLE" 1003 | tr -d '\r')-$(helper text "$MAIN_TITLE" 1004 | tr -d '\r')"; }
    month_is() { [ "$(shown_month)" = "$1" ]; }
    # The month `$2` months after the year-month `$1`, as the lists write it ("2027-1").
    months_on() { date -d "$1-01 $2 month" +%Y-%-m; }
    local start today
    start=$(shown_month)
    today=$(date +%Y-%-m)
    [ "$start" = "$today" ] || fail "the grid shows $start, not this month $today"
    # A day of the second row: the click gives the grid the focus; the wheel turns there.
    local gx=$((mx + 6 + 1 + 3 * 75 + 37)) gy=$((my + 30 + 51 + 52 + 25))
    xdotool mousemove "$gx" "$gy" click 1 2>/dev/null
    local step
    for step in "click 5:1:a notch of the wheel down" "click 4:0:a notch up" "key Next:1:Page Down" \
        "key ctrl+Prior:-11:Ctrl+Page Up" "key Home:0:Home"; do
        IFS=: read -r action months what <<<"$step"
        # shellcheck disable=SC2086
        xdotool $action 2>/dev/null
        wait_for 10 "$what to show $(months_on "$today" "$months")" month_is "$(months_on "$today" "$months")" ||
            fail "$what: the grid shows $(shown_month)"
    done
    echo "ok: the month grid turns by the wheel (down, up) and by Page Down, Ctrl+Page Up and Home"
}
