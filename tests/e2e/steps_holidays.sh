# shellcheck shell=bash
# The official holidays in the month grid: October 2026 (国庆节 and 中秋节 off, a make-up
# Saturday), chosen through the year and month lists, shows a badge on each such day.
# Sourced by run_program.sh, which gives lib.sh, MAIN_TITLE, SHOTS and the main window's place.

# red_pixels FILE: how many pixels of the picture are the badge's pure red.
red_pixels() {
    "$CONVERT" "$1" -fill black +opaque '#FF0000' -fill white -opaque '#FF0000' -format '%[fx:int(mean*w*h+0.5)]' info:
}

steps_holidays() {
    xdotool mousemove "$((mx + 300))" "$((my + 10))" 2>/dev/null
    wait_for "$E2E_LIMIT" "no tooltip over the grid" tooltip_gone
    steady_shot "$E2E_WORK/month_before.png" "$mx" "$my" "$mw" "$mh" || fail "no steady main window"
    helper select "$MAIN_TITLE" 1003 2026 || fail "the year list has no 2026"
    helper select "$MAIN_TITLE" 1004 10 || fail "the month list has no 10"
    changed_shot "$SHOTS/main_window_holidays.png" "$E2E_WORK/month_before.png" 2000 "$mx" "$my" "$mw" "$mh" ||
        fail "the grid did not show October 2026"
    # Seven days off are on the page (1 ... 7 October), each a red square of 13 x 13 with a
    # white 休 in it: far more red than the month before showed.
    local before after
    before=$(red_pixels "$E2E_WORK/month_before.png")
    after=$(red_pixels "$SHOTS/main_window_holidays.png")
    ((after - before > 7 * 80)) || fail "October 2026 shows $after red pixels, the month before $before: no holiday badges"
    post_command "$MAIN_TITLE" 1031 '#32770'  # the month panel's 今天
    changed_shot "$E2E_WORK/month_back.png" "$SHOTS/main_window_holidays.png" 2000 "$mx" "$my" "$mw" "$mh" ||
        fail "今天 did not bring the grid back"
    echo "ok: October 2026 shows its holiday badges ($before -> $after red pixels); screenshot main_window_holidays.png"
}
