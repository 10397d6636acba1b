#!/usr/bin/env bash
# `rilocal import` and the writing commands' refusals, with the real binary (under Wine when an
# emulator is given): events become reminders that the reading commands list, a second import
# skips them by UID, a broken event is refused with its reason, and bad input changes nothing.
set -u
BIN="$1"; shift
RUN=("$@" "$BIN")
# shellcheck source=tests/cli/checks.sh
. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
export TZ=Asia/Shanghai
db="$tmp/RiloCalendar.dll"
cp "$(dirname "$BIN")/RiloCalendar.dll" "$db"
rows() { sqlite3 "$db" "SELECT count(*) FROM reminder"; }

printf '%s\r\n' BEGIN:VCALENDAR VERSION:2.0 PRODID:-//test//EN \
    BEGIN:VEVENT UID:weekly-1 DTSTAMP:20260101T000000Z DTSTART:20350102T083000 'RRULE:FREQ=WEEKLY;BYDAY=TU' \
    'SUMMARY:每周二开会' 'CATEGORIES:会议' LOCATION:Room END:VEVENT \
    BEGIN:VEVENT UID:lunar-1 DTSTAMP:20260101T000000Z DTSTART:20350916T120000 'X-RILO-LUNAR:MONTH=8;DAY=15;LEAP=0' \
    'SUMMARY:中秋' X-RILO-ACTION:SHUTDOWN END:VEVENT \
    BEGIN:VEVENT UID:broken-1 DTSTAMP:20260101T000000Z 'SUMMARY:没有开始' END:VEVENT \
    END:VCALENDAR >"$tmp/in.ics"

"${RUN[@]}" --db "$db" import "$tmp/in.ics" >"$tmp/out" 2>"$tmp/err"; rc=$?
check "import exits 0 (got $rc: $(cat "$tmp/err"))" $rc
grep -qx 'imported 2, skipped 0, refused 1' "$tmp/out"; check "import summary: $(cat "$tmp/out")" $?
grep -q 'refused 没有开始 (broken-1): the event has no start' "$tmp/err"; check "the refusal says why: $(cat "$tmp/err")" $?
[ "$(sqlite3 "$db" "SELECT r_freq||' '||r_week||' '||r_datetime||' '||r_class||' '||r_action FROM reminder WHERE r_uid='weekly-1'")" = "3 0010000 30600 3 0" ]
check "the weekly event is a weekly reminder on Tuesdays at 08:30 in 会议" $?
[ "$(sqlite3 "$db" "SELECT r_freq||' '||r_month||' '||r_day||' '||r_action FROM reminder WHERE r_uid='lunar-1'")" = "6 8 15 0" ]
check "the lunar event is a lunar yearly reminder, without the action it carried" $?
"${RUN[@]}" --db "$db" day 2035-01-02 >"$tmp/out" 2>&1
grep -q '提醒  \[08:30\] 每周二开会' "$tmp/out"; check "the read-only day lists the imported reminder: $(grep 提醒 "$tmp/out")" $?

"${RUN[@]}" --db "$db" import "$tmp/in.ics" >"$tmp/out" 2>"$tmp/err"
grep -qx 'imported 0, skipped 2, refused 1' "$tmp/out"; check "a second import skips by UID: $(cat "$tmp/out")" $?

before="$(rows)"
printf 'not a calendar\n' >"$tmp/bad.ics"
for args in "import $tmp/in.ics" "--db $db import" "--db $db import $tmp/missing.ics" "--db $db import $tmp/bad.ics" \
            "--db $db sync --url http://127.0.0.1:9/" "--db $db sync --bogus 1" \
            "--db $tmp/none.dll import $tmp/in.ics"; do
    # shellcheck disable=SC2086
    "${RUN[@]}" $args >"$tmp/out" 2>"$tmp/err"; rc=$?
    [ "$rc" -eq 2 ]; check "'$args' exits 2 (got $rc)" $?
    grep -q '^rilocal: ' "$tmp/err"; check "'$args' says why on stderr" $?
done
[ "$(rows)" = "$before" ]; check "bad input changed nothing" $?
[ ! -e "$tmp/none.dll" ]; check "a missing database is not made" $?

printf 'x\n' >"$tmp/pw"
"${RUN[@]}" --db "$db" sync --url http://127.0.0.1:9/ --user u --password-file "$tmp/pw" >"$tmp/out" 2>"$tmp/err"; rc=$?
[ "$rc" -eq 1 ] && grep -q 'no network' "$tmp/err"; check "a sync with no server there fails in words (got $rc: $(cat "$tmp/err"))" $?
[ "$(rows)" = "$before" ]; check "the failed sync changed no reminder" $?

echo "$passes passed, $fails failed"
[ "$fails" -eq 0 ]
