# shellcheck shell=bash
# The lookup tools while the program runs: the history of today from the tray command on
# today's date, another day and an event's text; the world city time with a Chinese filter,
# a city added and deleted again (the stored table checked). Sourced by run_program.sh.

history_text() { helper text '历史上的今天' "$1" | tr -d '\r'; }
city_rows() { helper count '国际城市时间查询' 1062 | tr -d '\r'; }
# The statement goes in as GBK, as the program stores its texts.
stored() { printf '%s;\n' "$1" | iconv -f UTF-8 -t GBK | sqlite3 "$E2E_WORK/RiloCalendar.dll"; }
rows_are() { [ "$(city_rows)" = "$1" ]; }
count_label_is() { [[ "$(history_text 1057)" == $1 ]]; }

steps_lookup() {
    # "历史上的今天": today's month and day are chosen and their events listed.
    post_command "$MAIN_TITLE" 32775
    wait_window '历史上的今天' || fail "历史上的今天 opened no dialog"
    [ "$(history_text 1013)" = "$(date +%-m)" ] || fail "the month list shows $(history_text 1013), not today's"
    [ "$(history_text 1014)" = "$(date +%-d)" ] || fail "the day list shows $(history_text 1014), not today's"
    local label total today
    label=$(history_text 1057)
    total=$(sed -E 's/^总共\[([0-9]+)\].*/\1/' <<<"$label") today=$(sed -E 's/.*当天\[([0-9]+)\]$/\1/' <<<"$label")
    ((total >= 1500 && today >= 3)) || fail "the count label reads \"$label\""
    [ "$(helper count '历史上的今天' 1011 | tr -d '\r')" = "$today" ] || fail "the list does not hold today's $today events"
    echo "ok: the history opens on today ($(date +%-m)/$(date +%-d)) with \"$label\""

    # 29 February, then its first event: the title and the text show.
    helper choose '历史上的今天' 1013 1 || fail "could not choose February"
    helper choose '历史上的今天' 1014 28 || fail "could not choose the 29th"
    wait_for "$E2E_LIMIT" "the events of 29 February" count_label_is "总共\[$total\] 当天\[[3-9]*\]" ||
        fail "29 February lists \"$(history_text 1057)\""
    helper choose '历史上的今天' 1011 0 || fail "could not choose an event"
    [[ "$(history_text 1055)" == *年2月29日* ]] || fail "the event's text is \"$(history_text 1055)\""
    [[ "$(history_text 1056)" == "["*"] "?* ]] || fail "the title label reads \"$(history_text 1056)\""
    steady_shot "$SHOTS/history_dialog.png" "$X" "$Y" "$WIDTH" "$HEIGHT" || fail "no steady history dialog"
    echo "ok: 29 February and an event's text: \"$(history_text 1056)\"; screenshot history_dialog.png"
    helper close '历史上的今天'
    wait_window_gone '历史上的今天' || fail "the history dialog stayed open"

    # "国际城市时间": the delivered cities, a Chinese filter, a city added and deleted.
    post_command "$MAIN_TITLE" 32845
    wait_window '国际城市时间查询' || fail "国际城市时间 opened no dialog"
    local all
    all=$(stored "SELECT count(*) FROM citytime")
    wait_for "$E2E_LIMIT" "all $all cities listed" rows_are "$all" || fail "the list holds $(city_rows) of $all cities"
    helper settext '国际城市时间查询' 1040 '美国'
    post_command '国际城市时间查询' 1031  # 查询
    local american
    american=$(stored "SELECT count(*) FROM citytime WHERE c_countryname = '美国'")
    wait_for "$E2E_LIMIT" "the $american American cities" rows_are "$american" || fail "the filter 美国 lists $(city_rows)"
    steady_shot "$SHOTS/city_time_dialog.png" "$X" "$Y" "$WIDTH" "$HEIGHT" || fail "no steady city dialog"
    echo "ok: the city list holds $all cities, the filter 美国 $american; screenshot city_time_dialog.png"

    post_command '国际城市时间查询' 32776  # 增加
    wait_window '添加城市' || fail "增加 opened no dialog"
    helper settext '添加城市' 1041 '檀香山二'
    helper settext '添加城市' 1042 '美国'
    helper settext '添加城市' 1044 '-10'
    post_command '添加城市' 1031  # 添加
    wait_window_gone '添加城市' || fail "添加 left the add dialog open"
    wait_for "$E2E_LIMIT" "the new city listed" rows_are "$((american + 1))" || fail "the new city is not listed"
    [ "$(stored "SELECT c_cityzone FROM citytime WHERE c_cityname = '檀香山二'")" = "-10.0" ] ||
        fail "the new city was not stored with its offset"
    echo "ok: 增加 stores and lists a city"

    # Found by its name alone, chosen by the pointer on its row, then 删除 and yes.
    helper settext '国际城市时间查询' 1039 '檀香山二'
    post_command '国际城市时间查询' 1031
    wait_for "$E2E_LIMIT" "the new city alone" rows_are 1 || fail "the filter 檀香山二 lists $(city_rows)"
    local lx ly lw lh
    read -r lx ly lw lh < <(helper rect '国际城市时间查询' 1062 | tr -d '\r')
    xdotool mousemove "$((lx + lw / 3))" "$((ly + 32))" click 1 2>/dev/null
    post_command '国际城市时间查询' 32777  # 删除
    if wait_window '操作提示' 10; then
        post_command '操作提示' 6  # 是
        wait_window_gone '操作提示' || fail "the question stayed"
    fi
    wait_for "$E2E_LIMIT" "the city to go" rows_are 0 || fail "删除 left $(city_rows) rows"
    [ "$(stored "SELECT count(*) FROM citytime WHERE c_cityname = '檀香山二'")" = 0 ] || fail "the deleted city is still stored"
    [ "$(stored "SELECT count(*) FROM citytime")" = "$all" ] || fail "删除 removed another city too"
    echo "ok: 删除 after yes removes the city from the list and the table"
    helper close '国际城市时间查询'
    wait_window_gone '国际城市时间查询' || fail "the city dialog stayed open"
}
