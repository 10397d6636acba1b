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
