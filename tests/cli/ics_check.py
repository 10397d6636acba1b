"""Checks `rilocal ics` from the outside: the calendar it writes parses with a real iCalendar
parser, holds every festival on the days `rilocal dump --db` lists it and every yearly and lunar
yearly reminder on its days, keeps the line rules (CRLF, 75 octets, whole characters), and is
the same bytes when made twice.

usage: ics_check.py DELIVERED_DB WORK_DIR -- RILOCAL [EMULATOR ARGS...]
"""
import calendar
import datetime
import os
import shutil
import sqlite3
import subprocess
import sys

try:
    import icalendar
except ImportError as error:  # the checks mean nothing without the parser
    sys.exit("ics_check: /usr/bin/python3 cannot import icalendar (Debian package python3-icalendar): %s" % error)

SOLAR_TERMS = ["小寒", "大寒", "立春", "雨水", "惊蛰", "春分", "清明", "谷雨", "立夏", "小满", "芒种", "夏至",
               "小暑", "大暑", "立秋", "处暑", "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至"]
CST = datetime.timezone(datetime.timedelta(hours=8))
FAILS = []


def check(name, ok, detail=""):
    if not ok:
        FAILS.append(name)
        print("FAIL: %s %s" % (name, detail))


def epoch(y, m, d, hour=0):
    return int(datetime.datetime(y, m, d, hour, tzinfo=CST).timestamp())


class Rilocal:
    def __init__(self, command):
        self.command = command

    def run(self, *args):
        done = subprocess.run(self.command + list(args), capture_output=True)
        if done.returncode != 0:
            raise SystemExit("ics_check: %s exited %d: %s" % (args, done.returncode, done.stderr.decode(errors="replace")))
        return done.stdout


def gbk(text):
    return sqlite3.Binary(text.encode("gbk"))


def make_fixture(delivered, path):
    """The delivered database plus festivals and reminders of every kind the export treats."""
    shutil.copyfile(delivered, path)
    db = sqlite3.connect(path)
    festival = ("INSERT INTO festivals (f_enable, f_color, f_name, f_type, f_beginyear, f_month, f_day, f_weekno,"
                " f_week, f_order) VALUES (?, 255, CAST(? AS TEXT), ?, ?, ?, ?, ?, ?, ?)")
    db.execute(festival, (1, gbk("逗号,分号;反斜\\节"), 0, 1900, 3, 8, 0, 0, 1))
    db.execute(festival, (0, gbk("隐藏的节日"), 0, 1900, 3, 9, 0, 0, 3))
    db.execute(festival, (1, gbk("后来才有的节"), 0, 2028, 6, 6, 0, 0, 3))
    db.execute(festival, (1, gbk("腊月三十"), 1, 1900, 12, 30, 0, 0, 5))
    db.execute(festival, (1, gbk("三月最后周一"), 2, 1900, 3, 0, 5, 1, 3))
    reminder = ("INSERT INTO reminder (r_class, r_subject, r_enable, r_alarmtime, r_starttime, r_endtime, r_freq,"
                " r_year, r_month, r_day, r_datetime, r_body) VALUES (?, CAST(? AS TEXT), ?, ?, ?, ?, ?, 2024, ?, ?,"
                " 43200, CAST(? AS TEXT))")
    end = epoch(2100, 1, 1)
    long_subject = "一个很长的提醒标题用来试折行的规则是否把汉字完整地留在一行里面"
    long_body = "第一行,有逗号;分号\r\n第二行\\反斜杠" + "很长的正文" * 20
    rows = [
        # class, subject, enabled, next alarm, start, end, frequency, month, day, body
        (5, long_subject, 1, epoch(2028, 2, 29, 12), epoch(2024, 1, 1), end, 5, 2, 29, long_body),
        (4, "农历中秋", 1, epoch(2025, 10, 6, 12), epoch(2024, 1, 1), end, 6, 8, 15, ""),
        (4, "农历腊月三十", 1, epoch(2026, 2, 16, 12), epoch(2024, 1, 1), end, 6, 12, 30, ""),
        (4, "到二零三零年为止", 1, epoch(2026, 7, 1, 12), epoch(2026, 1, 1), epoch(2030, 7, 1, 12), 5, 7, 1, ""),
        (6, "停用的每年", 0, epoch(2026, 5, 5, 12), epoch(2024, 1, 1), end, 5, 5, 5, ""),
        (0, "只提醒一次", 1, epoch(2026, 5, 6, 12), epoch(2024, 1, 1), end, 0, 5, 6, ""),
        # In the leap sixth month: 2025 has one, the other years of the range do not.
        (4, "闰六月初十", 1, epoch(2025, 8, 3, 12), epoch(2024, 1, 1), end, 6, 6, 10, ""),
    ]
    for row in rows:
        db.execute(reminder, row[:1] + (gbk(row[1]),) + row[2:9] + (gbk(row[9]),))
    db.execute("UPDATE reminder SET r_leapmonth = 1 WHERE r_subject = CAST(? AS TEXT)", (gbk(rows[6][1]),))
    db.commit()
    db.close()
    return rows


def read_dump(rilocal, db, first, last):
    lines = rilocal.run("dump", "--db", db, first, last).decode("utf-8").split("\n")
    head = lines[0].split("\t")
    days = {}
    for line in lines[1:]:
        if not line:
            continue
        cells = dict(zip(head, line.split("\t")))
        names = cells["festivals"].split("、") if cells["festivals"] else []
        term = int(cells["term"])
        if term:  # the solar term is in the day's list but is no festival
            names.remove(SOLAR_TERMS[term - 1])
        days[datetime.date.fromisoformat(cells["date"])] = {
            "festivals": names,
            "lunar": (int(cells["lunar_year"]), int(cells["lunar_month"]), int(cells["lunar_day"]), int(cells["leap"])),
        }
    return days


def check_lines(name, raw):
    check(name + ": ends with CRLF", raw.endswith(b"\r\n"))
    check(name + ": no bare LF", raw.count(b"\n") == raw.count(b"\r\n"))
    text = raw.decode("utf-8")  # raises on anything that is not UTF-8
    lines = raw.split(b"\r\n")[:-1]
    long = [l for l in lines if len(l) > 75]
    check(name + ": lines of at most 75 octets", not long, long[:1])
    folded = [l for l in lines if l.startswith(b" ")]
    split = [l for l in folded if len(l) > 1 and (l[1] & 0xC0) == 0x80]
    check(name + ": no character split by a fold", not split, split[:1])
    return text, len(folded)


def events_of(raw):
    cal = icalendar.Calendar.from_ical(raw)
    check("VERSION 2.0", str(cal.get("version")) == "2.0")
    check("CALSCALE", str(cal.get("calscale")) == "GREGORIAN")
    check("PRODID", bool(cal.get("prodid")))
    events = []
    uids = set()
    for ev in cal.walk("VEVENT"):
        start = ev.decoded("dtstart")
        end = ev.decoded("dtend")
        uid = str(ev.get("uid"))
        check("all-day event " + uid, type(start) is datetime.date and end == start + datetime.timedelta(days=1))
        check("DTSTAMP " + uid, ev.get("dtstamp") is not None)
        check("unique UID " + uid, uid not in uids)
        uids.add(uid)
        events.append({"uid": uid, "date": start, "summary": str(ev.get("summary")),
                       "description": str(ev.get("description", ""))})
    return events


def check_festivals(name, events, days):
    got = {}
    for e in events:
        if e["uid"].startswith("festival-"):
            got.setdefault(e["date"], []).append(e["summary"])
    want = {day: facts["festivals"] for day, facts in days.items() if facts["festivals"]}
    check(name + ": festivals on the days dump lists them, in its order", got == want,
          "first difference: %s" % next((d for d in sorted(set(got) | set(want)) if got.get(d) != want.get(d)), None))
    return sum(len(v) for v in got.values())


def reminder_dates(events, subject):
    return sorted(e["date"] for e in events if e["uid"].startswith("reminder-") and e["summary"] == subject)


def main():
    delivered, work = sys.argv[1], sys.argv[2]
    command = sys.argv[sys.argv.index("--") + 1:]
    rilocal = Rilocal(command)
    first, last = "2024-01-01", "2033-12-31"
    d0, d1 = datetime.date(2024, 1, 1), datetime.date(2033, 12, 31)

    # The delivered database: its festivals only.
    raw = rilocal.run("ics", "--db", delivered, first, last)
    check_lines("delivered", raw)
    events = events_of(raw)
    count = check_festivals("delivered", events, read_dump(rilocal, delivered, first, last))
    check("delivered: a festival calendar", count >= 10 * 25, count)
    check("delivered: made twice, the same bytes",
          rilocal.run("ics", "--db", delivered, first, last) == raw)

    fixture = os.path.join(work, "fixture.dll")
    rows = make_fixture(delivered, fixture)
    before = open(fixture, "rb").read()
    raw = rilocal.run("ics", "--db", fixture, first, last)
    _, folds = check_lines("fixture", raw)
    check("fixture: long texts are folded", folds > 0)
    check("fixture: made twice, the same bytes", rilocal.run("ics", "--db", fixture, first, last) == raw)
    check("fixture: the database is not changed", open(fixture, "rb").read() == before)
    events = events_of(raw)
    days = read_dump(rilocal, fixture, first, last)
    check_festivals("fixture", events, days)
    summaries = {e["summary"] for e in events}
    check("escaped name round-trips", "逗号,分号;反斜\\节" in summaries)
    check("hidden festival left out", "隐藏的节日" not in summaries)

    # Yearly on 29 February: that day in leap years, 1 March in the others, as dates go by.
    yearly = reminder_dates(events, rows[0][1])
    want = [datetime.date(y, 2, 29) if calendar.isleap(y) else datetime.date(y, 3, 1) for y in range(2024, 2034)]
    check("yearly 29 February", yearly == want, yearly)
    body = [e["description"] for e in events if e["summary"] == rows[0][1]]
    check("body round-trips as the description", body and body[0] == rows[0][9].replace("\r\n", "\n"), body[:1])
    # Until its end time: 2026 ... 2030.
    check("yearly within start and end", reminder_dates(events, rows[3][1]) ==
          [datetime.date(y, 7, 1) for y in range(2026, 2031)])
    check("disabled and one-time reminders left out", not reminder_dates(events, rows[4][1]) and
          not reminder_dates(events, rows[5][1]))

    # Lunar yearly: every day the dump gives that lunar month and day (not leap), or the month's
    # last day where the month has no 30th.
    for row in rows[1:3]:
        month, day = row[7], row[8]
        by_lunar = {facts["lunar"]: date for date, facts in days.items()}
        want = []
        for lunar_year in range(d0.year - 1, d1.year + 1):
            date = by_lunar.get((lunar_year, month, day, 0))
            if date is None and day == 30:
                date = by_lunar.get((lunar_year, month, 29, 0))
            if date is not None:
                want.append(date)
        got = reminder_dates(events, row[1])
        check("lunar yearly %d-%d on its lunar days" % (month, day), got == want and len(got) >= 9, (got, want))

    # The leap-month date: in the leap month where the year has it, else in the regular one.
    by_lunar = {facts["lunar"]: date for date, facts in days.items()}
    want = [by_lunar.get((y, 6, 10, 1), by_lunar.get((y, 6, 10, 0))) for y in range(2024, 2034)]
    check("lunar yearly in a leap month", reminder_dates(events, rows[6][1]) == want and
          datetime.date(2025, 8, 3) in want, (reminder_dates(events, rows[6][1]), want))

    # Each reminder's next alarm: `rilocal day` lists it, and the export has it that day.
    for row in rows[:4]:
        alarm = datetime.datetime.fromtimestamp(row[3], CST).date()
        listed = rilocal.run("day", "--db", fixture, alarm.isoformat()).decode("utf-8")
        check("day lists %s" % row[1], row[1] in listed, listed)
        check("export has %s on %s" % (row[1], alarm), alarm in reminder_dates(events, row[1]))

    print("%d failed" % len(FAILS))
    return 1 if FAILS else 0


if __name__ == "__main__":
    sys.exit(main())
