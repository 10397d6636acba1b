# shellcheck shell=bash
# The almanac panel while the program runs: 今日黄历 from the tray menu's command opens it on
# today, every row reads as `rilocal day` prints it, a step back shows yesterday, and its
# picture is kept for the help. Sourced by run_program.sh.

almanac_text() { helper text '黄历' "$1" | tr -d '\r'; }
# 「2027年1月4日 星期一」 of a date as date(1) reads it.
almanac_date() {
    local names=(日 一 二 三 四 五 六)
    echo "$(date -d "$1" +%Y)年$(date -d "$1" +%-m)月$(date -d "$1" +%-d)日 星期${names[$(date -d "$1" +%w)]}"
}
almanac_shows() { [ "$(almanac_text 1601)" = "$(almanac_date "$1")" ]; }

# Each row of the panel against the line of that name `rilocal day` prints (交节 "无" without one).
almanac_rows_match() {
    local day=$1 lines row name text want
    lines=$(RILO_WINE_CONSOLE=1 "$E2E_WINE_RUN" ./rilocal.exe day "$day" 2>/dev/null | tr -d '\r')
    row=0
    for name in 干支 建除 值神 星宿 冲煞 彭祖 方位 胎神 九星 伏九 物候 宜 忌 交节; do
        [ "$(almanac_text $((1620 + row)))" = "$name" ] || fail "row $row of the panel is named \"$(almanac_text $((1620 + row)))\""
        want=$(awk -v n="$name" '$1 == n { sub(/^[^ ]+ +/, ""); print; exit }' <<<"$lines")
        text=$(almanac_text $((1640 + row)))
        [ "$text" = "${want:-无}" ] || fail "the panel's $name for $day reads \"$text\", rilocal day \"$want\""
        row=$((row + 1))
    done
}

steps_almanac() {
    local today yesterday
    today=$(date +%F) yesterday=$(date -d yesterday +%F)
    post_command "$MAIN_TITLE" 32850  # 今日黄历
    wait_window '黄历' || fail "今日黄历 opened no panel"
    almanac_shows "$today" || fail "the panel opens on \"$(almanac_text 1601)\", not today"
    [ "$(almanac_text 1600)" = "$(date +%-d)" ] || fail "the panel's day number reads \"$(almanac_text 1600)\""
    [[ "$(almanac_text 1602)" == 农历\ *年\ * ]] || fail "the lunar line reads \"$(almanac_text 1602)\""
    almanac_rows_match "$today"
    echo "ok: 今日黄历 opens on $today and its rows read as rilocal day's"

    post_command '黄历' 1603  # 前一天
    wait_for "$E2E_LIMIT" "the panel to show $yesterday" almanac_shows "$yesterday" ||
        fail "前一天 shows \"$(almanac_text 1601)\""
    almanac_rows_match "$yesterday"
    post_command '黄历' 1605  # 后一天
    wait_for "$E2E_LIMIT" "the panel to show $today again" almanac_shows "$today" ||
        fail "后一天 shows \"$(almanac_text 1601)\""
    wait_window '黄历' || fail "the panel went away"
    steady_shot "$SHOTS/almanac_panel.png" "$X" "$Y" "$WIDTH" "$HEIGHT" || fail "no steady almanac panel"
    echo "ok: a day back and on again; screenshot almanac_panel.png"
    helper close '黄历'
    wait_window_gone '黄历' || fail "the almanac panel stayed open"
}
