#!/usr/bin/env bash
# Runs the real rilocal binary (under Wine when an emulator is given) and checks what a
# user sees: exit codes, which stream the text goes to, and the dump's shape.
set -u
BIN="$1"; shift
RUN=("$@" "$BIN")
# shellcheck source=tests/cli/checks.sh
. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

"${RUN[@]}" 2008 2 >"$tmp/out" 2>"$tmp/err"; rc=$?
check "month grid exits 0" $rc
grep -q '2008年2月  丁亥年(猪) / 戊子年(鼠)' "$tmp/out"; check "month grid header in UTF-8" $?
[ ! -s "$tmp/err" ]; rc=$?
check "month grid writes nothing to stderr: $(head -c 200 "$tmp/err")" $rc

"${RUN[@]}" day 2008-02-07 >"$tmp/out" 2>"$tmp/err"; rc=$?
check "day exits 0" $rc
grep -q '农历  2008年正月初一' "$tmp/out"; check "day shows the lunar date" $?

"${RUN[@]}" dump 2008-01-01 2008-12-31 >"$tmp/out" 2>"$tmp/err"; rc=$?
check "dump exits 0" $rc
[ "$(wc -l <"$tmp/out" | tr -d ' ')" = 367 ]; check "dump of a leap year has 366 days and a header" $?
[ "$(awk -F'\t' '{print NF}' "$tmp/out" | sort -u)" = 12 ]; check "every dump line has 12 columns" $?
grep -q $'^2008-01-21\t2007\t12\t14\t0\t十四\t2\t丁亥\t猪\t水瓶座\t4\t$' "$tmp/out"; check "dump line for 2008 大寒" $?
grep -q $'^2008-02-02\t.*\t班$' "$tmp/out"; check "dump: 2008-02-02 a make-up workday" $?
grep -q $'^2008-02-06\t.*\t休$' "$tmp/out"; check "dump: 2008-02-06 a day off" $?
[ "$(cut -f12 "$tmp/out" | grep -c "休")" = 27 ]; check "dump: 2008 has 27 days off (1 + 7 + 3 + 3 + 3 + 3 + 7)" $?

# The whole-range almanac dump goes out as it is made, a megabyte at a time: every day arrives,
# in order, and a full disk is told with exit code 1, not taken for success.
"${RUN[@]}" dump --almanac 1900-01-31 2101-01-28 >"$tmp/out" 2>"$tmp/err"; rc=$?
check "whole-range almanac dump exits 0" $rc
[ "$(wc -l <"$tmp/out" | tr -d ' ')" = 73413 ]; check "whole-range almanac dump has every day and a header" $?
[ "$(cut -f1 "$tmp/out" | sed -n '2p;$p' | tr '\n' ' ')" = "1900-01-31 2101-01-28 " ]; check "whole-range almanac dump runs from the first day to the last" $?
[ "$(cut -f1 "$tmp/out" | sed 1d | sort -c 2>&1 | wc -l)" = 0 ] && [ "$(cut -f1 "$tmp/out" | sort -u | wc -l)" = 73413 ]; check "whole-range almanac dump: each day once, in order" $?
if [ -w /dev/full ]; then
    "${RUN[@]}" dump --almanac 1900-01-31 2101-01-28 >/dev/full 2>"$tmp/err"; rc=$?
    [ "$rc" -eq 1 ] && grep -q 'writing the output' "$tmp/err"; check "a dump to a full disk exits 1 and says so (got $rc)" $?
fi

# The calendar views and the informative options: exit code, arguments, a line the output must
# hold (whole, as a fixed string; empty for none). A redirected output never carries a colour.
version=$(sed -n 's/.*kVersion = "\([^"]*\)".*/\1/p' "$(dirname "${BASH_SOURCE[0]}")/../../shell/ShellRules.h")
while IFS='|' read -r want args line; do
    [ -n "$want" ] || continue
    # shellcheck disable=SC2086
    "${RUN[@]}" $args >"$tmp/out" 2>"$tmp/err"; rc=$?
    [ "$rc" -eq "$want" ]; check "'$args' exits $want (got $rc: $(head -c 200 "$tmp/err"))" $?
    if [ -n "$line" ]; then
        tr -d '\r' <"$tmp/out" | grep -qxF -- "$line"; check "'$args' shows '$line'" $?
    fi
    ! grep -q $'\e' "$tmp/out"; check "'$args' writes no escape sequence to a file" $?
    if [ "$want" -eq 2 ]; then
        [ ! -s "$tmp/out" ] && grep -q '^usage: ' "$tmp/err"; check "'$args' explains the usage on stderr only" $?
    fi
done <<CASES
0|--help|  rilocal -3
0|-h|        weeks from Monday, in any calendar view (also: --monday)
0|--version|rilocal $version
0|-V|holidays 2026, notice of 2025-11-04 (built in)
0|2024|                 2024年  癸卯年(兔) / 甲辰年(龙)
0|-y 2024|节气 4清明 19谷雨     节气 5立夏 20小满     节气 5芒种 21夏至
0|--year 2024|+ 节气  休 放假  班 调休上班
0|-3 2024 2|      2024年1月             2024年2月             2024年3月
0|-3 2024 2|   休 一 二 三 四 五              二 三 四                 一 二
0|--three 2100 11|     2100年10月            2100年11月            2100年12月
0|2024 2|2024年2月  癸卯年(兔) / 甲辰年(龙)
0|month 2024 2|    4班        5          6          7          8          9         10休
0|-m 2024 2|    一         二         三         四         五        [六]       [日]
0|-m 2024 2|    5          6          7          8          9         10休       11休
0|-w 2024 2| 5                                                 1          2          3
0|-mw 2027 1|53                                                 1          2          3
0|-3mw 2027 1|周 一 二 三 四 五 六 日  周 一 二 三 四 五 六 日  周 一 二 三 四 五 六 日
2|-y 2024 2|
2|-3 2024|
2|-y -3|
2|-3 1900 1|
2|month 2024|
2|-m day 2024-02-10|
2|-w dump 2024-01-01 2024-01-02|
2|2101|
2|-q|
CASES
# The README's rilocal table is the one --help prints.
"${RUN[@]}" --help | tr -d '\r' >"$tmp/help"
readme="$(dirname "${BASH_SOURCE[0]}")/../../README.md"
sed -n '/^## rilocal/,/^[^ #]/p' "$readme" | sed -n 's/^    //p' >"$tmp/table"
[ -s "$tmp/table" ]; check "the README has a rilocal table" $?
while IFS= read -r row; do
    grep -qxF -- "$row" "$tmp/help"; check "--help holds the README's '$row'" $?
done <"$tmp/table"

# holidays.txt beside the executable: a damaged one is told in one line and the built-in
# arrangement used; a newer one is used.
mkdir "$tmp/bin"; cp "$BIN" "$tmp/bin/"; copy=("$@" "$tmp/bin/$(basename "$BIN")")
printf 'version 2099 2098-11-01\n2008-02-06\t休\n' >"$tmp/bin/holidays.txt"
"${copy[@]}" day 2008-02-06 >"$tmp/out" 2>"$tmp/err"; rc=$?
check "damaged holidays.txt: day still exits 0" $rc
[ "$(wc -l <"$tmp/err" | tr -d ' ')" = 1 ] && grep -q 'holidays.txt' "$tmp/err"; check "damaged holidays.txt: one line on stderr" $?
grep -q '假日  春节假期' "$tmp/out"; check "damaged holidays.txt: the built-in arrangement" $?
printf 'version 2099 2098-11-01\n2008-02-06\t班\t试验\n' >"$tmp/bin/holidays.txt"
"${copy[@]}" day 2008-02-06 >"$tmp/out" 2>"$tmp/err"
grep -q '假日  试验调休上班' "$tmp/out" && [ ! -s "$tmp/err" ]; check "newer holidays.txt is used" $?

for args in "frobnicate" "2008 13" "day 2008-02-30" "dump 2008-01-02 2008-01-01" "dump 1900-01-30 1900-02-01"; do
    # shellcheck disable=SC2086
    "${RUN[@]}" $args >"$tmp/out" 2>"$tmp/err"; rc=$?
    [ "$rc" -eq 2 ]; check "'$args' exits 2 (got $rc)" $?
    [ ! -s "$tmp/out" ]; check "'$args' prints nothing on stdout" $?
    grep -q '^usage: ' "$tmp/err"; check "'$args' explains the usage on stderr" $?
done

echo "$passes passed, $fails failed"
[ "$fails" -eq 0 ]
