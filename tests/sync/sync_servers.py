"""Round trips of `rilocal sync` with a real CalDAV server, checked with an independent client
(python3-caldav, python3-icalendar): reminders of every frequency go up; changes, new events
and deletions made there come down; changes and deletions made here go up; a change on both
sides keeps ours as a copy; work done while the server is away goes at the next sync.

usage: sync_servers.py radicale|xandikos DELIVERED_DB WORK_DIR RILOCAL
"""
import datetime
import os
import shutil
import sqlite3
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import davserver  # noqa: E402

try:
    import caldav
    import icalendar
except ImportError as error:
    sys.exit("sync_servers: /usr/bin/python3 lacks python3-caldav or python3-icalendar: %s" % error)

CST = datetime.timezone(datetime.timedelta(hours=8))
FAILS = []
COPY = "(本机副本)"
at = datetime.datetime.combine


def check(name, ok, detail=""):
    print("%s: %s%s" % ("ok" if ok else "FAIL", name, "" if ok else " " + str(detail)))
    if not ok:
        FAILS.append(name)


def epoch(dt):
    return int(dt.replace(tzinfo=CST).timestamp())


def gbk(text):
    return sqlite3.Binary(text.encode("gbk"))


class Lunar:
    """Lunar dates of the coming years from `rilocal dump`, for the anniversary rule: the month
    (the leap one when the year has it, else the regular one) and the day, or the month's last
    day when it is shorter."""

    def __init__(self, rilocal, first, last):
        out = subprocess.run(rilocal + ["dump", first.isoformat(), last.isoformat()], capture_output=True, check=True)
        self.days = []
        for line in out.stdout.decode().splitlines()[1:]:
            f = line.split("\t")
            self.days.append((datetime.date.fromisoformat(f[0]), int(f[1]), int(f[2]), int(f[3]), int(f[4])))

    def occurrence(self, year, month, day, leap):
        has_leap = any(d[1] == year and d[2] == month and d[4] == 1 for d in self.days)
        want_leap = 1 if leap and has_leap else 0
        month_days = [d for d in self.days if d[1] == year and d[2] == month and d[4] == want_leap]
        if not month_days or month_days[0][3] != 1:
            return None  # the month lies partly outside the dump
        chosen = [d for d in month_days if d[3] == day] or [month_days[-1]]
        return chosen[0][0]

    def following(self, month, day, leap, after, count):
        found = []
        for year in range(after.year - 1, after.year + 8):
            date = self.occurrence(year, month, day, leap)
            if date and date >= after:
                found.append(date)
        return found[:count]


class Rilocal:
    def __init__(self, command, db, server, password_file):
        self.command, self.db, self.server, self.password_file = command, db, server, password_file

    def sync(self, expect_code=0):
        done = subprocess.run(self.command + ["--db", self.db, "sync", "--url", self.server.url, "--user",
                                              self.server.user, "--password-file", self.password_file, "--timeout", "10"],
                              capture_output=True, timeout=120)
        out, err = done.stdout.decode(), done.stderr.decode()
        if done.returncode != expect_code:
            check("sync exits %d" % expect_code, False, "exit %d: %s %s" % (done.returncode, out, err))
        return out.strip(), err


def fresh_work(delivered, work, rilocal):
    """A scratch folder with a copy of the delivered database (mended once by a first rilocal run)
    and the user's password file; returns both paths."""
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    db_path = os.path.join(work, "RiloCalendar.dll")
    shutil.copyfile(delivered, db_path)
    subprocess.run(rilocal + ["--db", db_path, "day", "2027-01-01"], capture_output=True, check=True)
    password_file = os.path.join(work, "password")
    with open(password_file, "w") as f:
        f.write("secret\n")
    return db_path, password_file


def next_weekday(date, weekday):  # Monday 0
    return date + datetime.timedelta(days=(weekday - date.weekday()) % 7)


def main():
    kind, delivered, work, rilocal = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    db_path, password_file = fresh_work(delivered, work, rilocal)

    today = datetime.datetime.now(CST).date()
    t = today + datetime.timedelta(days=1)
    lunar = Lunar(rilocal, today - datetime.timedelta(days=400), today + datetime.timedelta(days=8 * 366))
    leap_year, leap_month = next((d[1], d[2]) for d in lunar.days if d[4] == 1 and d[0] > t)
    first_leap = lunar.following(leap_month, 10, 1, t, 1)[0]
    feb29 = next(datetime.date(y, 2, 29) for y in range(t.year, t.year + 8)
                 if (y % 4 == 0 and (y % 100 != 0 or y % 400 == 0)) and datetime.date(y, 2, 29) >= t)
    fifteenth = t if t.day == 15 else (t.replace(day=15) if t.day < 15 else
                                        (t.replace(day=1) + datetime.timedelta(days=32)).replace(day=15))
    never = epoch(datetime.datetime(2100, 12, 31, 23, 59, 59))
    # subject, class, freq, alarm, fields, expected RRULE (None: no rule), lunar rule
    table = [
        ("一次的提醒", 1, 0, at(t + datetime.timedelta(days=30), datetime.time(9, 30)), {}, None, None),
        ("每小时二十分", 0, 1, at(t, datetime.time(0, 20)), {"r_freqminute": 20}, {"FREQ": ["HOURLY"]}, None),
        ("隔天早上八点", 3, 2, at(t, datetime.time(8)), {"r_freqday": 2, "r_endtime": epoch(at(t + datetime.timedelta(days=60), datetime.time(8))) + 86400},
         {"FREQ": ["DAILY"], "INTERVAL": [2], "UNTIL": [at(t + datetime.timedelta(days=61), datetime.time(8))]}, None),
        ("每周一和周五锁屏", 0, 3, at(next_weekday(t, 0), datetime.time(7, 45)),
         {"r_freqweek": 1, "r_week": "0100010", "r_action": 1, "r_shutprompt": 1},
         {"FREQ": ["WEEKLY"], "BYDAY": ["MO", "FR"], "WKST": ["SU"]}, None),
        ("隔周周日周三", 6, 3, at(next_weekday(t, 6), datetime.time(19)), {"r_freqweek": 2, "r_week": "1001000"},
         {"FREQ": ["WEEKLY"], "INTERVAL": [2], "BYDAY": ["SU", "WE"], "WKST": ["SU"]}, None),
        ("每季度十五号", 3, 4, at(fifteenth, datetime.time(10)), {"r_freqmonth": 3, "r_day": 15},
         {"FREQ": ["MONTHLY"], "INTERVAL": [3]}, None),
        ("闰日生日", 5, 5, at(feb29, datetime.time(12)), {"r_month": 2, "r_day": 29}, {"FREQ": ["YEARLY"]}, None),
        ("农历八月十五", 4, 6, at(lunar.following(8, 15, 0, t, 1)[0], datetime.time(12)), {"r_month": 8, "r_day": 15},
         None, (8, 15, 0)),
        ("农历腊月三十", 4, 6, at(lunar.following(12, 30, 0, t, 1)[0], datetime.time(9)), {"r_month": 12, "r_day": 30},
         None, (12, 30, 0)),
        ("闰月初十", 4, 6, at(first_leap, datetime.time(12)), {"r_month": leap_month, "r_day": 10, "r_leapmonth": 1},
         None, (leap_month, 10, 1)),
    ]
    db = sqlite3.connect(db_path)
    ids = {}
    for subject, klass, freq, alarm, fields, _, _ in table:
        row = {"r_class": klass, "r_enable": 1, "r_popupwindow": 1, "r_alarmtime": epoch(alarm),
               "r_starttime": epoch(at(t, datetime.time())), "r_endtime": never, "r_freq": freq, "r_year": alarm.year,
               "r_month": alarm.month, "r_day": alarm.day, "r_datetime": alarm.hour * 3600 + alarm.minute * 60,
               "r_week": "0000000", "r_fontname": "宋体", "r_fontsize": 10}
        if freq == 0:
            row["r_endtime"] = epoch(alarm) + 86400
        row.update(fields)
        columns = ",".join(row) + ",r_subject,r_body"
        marks = ",".join("?" * len(row)) + ",CAST(? AS TEXT),CAST(? AS TEXT)"
        cursor = db.execute("INSERT INTO reminder (%s) VALUES (%s)" % (columns, marks),
                            list(row.values()) + [gbk(subject), gbk(subject + "的正文;逗号,第二行\n完")])
        ids[subject] = cursor.lastrowid
    db.commit()

    # An event of another program, imported before the first sync: it goes up as it came.
    imported = os.path.join(work, "imported.ics")
    with open(imported, "w", newline="") as f:
        f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//other//EN\r\nBEGIN:VEVENT\r\nUID:imported-1\r\n"
                "DTSTAMP:20260101T000000Z\r\nDTSTART:%sT070000\r\nRRULE:FREQ=DAILY;COUNT=400\r\n"
                "SUMMARY:导入的事件\r\nLOCATION:别处\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n" % t.strftime("%Y%m%d"))
    done = subprocess.run(rilocal + ["--db", db_path, "import", imported], capture_output=True)
    check("the other program's event is imported", done.stdout.decode().strip() == "imported 1, skipped 0, refused 0",
          done.stdout + done.stderr)
    table_size = len(table) + 1
    server = davserver.Server(kind, os.path.join(work, "server"))
    server.start()
    try:
        run(kind, server, Rilocal(rilocal, db_path, server, password_file), db, table, ids, lunar, t, table_size)
    finally:
        server.stop()
    print("%d failures" % len(FAILS))
    return 1 if FAILS else 0


def events_of(server):
    client = caldav.DAVClient(url=server.url, username=server.user, password=server.password)
    calendars = [c for c in client.principal().calendars() if c.name == "RiloCalendar"]
    if len(calendars) != 1:
        raise SystemExit("sync_servers: the server has %d calendars named RiloCalendar" % len(calendars))
    found = {}
    for event in calendars[0].events():
        component = next(c for c in icalendar.Calendar.from_ical(event.data).walk("VEVENT"))
        found[str(component["SUMMARY"])] = (event, component)
    return calendars[0], found


def row_of(db, where, params=()):
    db.commit()
    cursor = db.execute("SELECT r_id, CAST(r_subject AS BLOB), r_freq, r_alarmtime, r_week, r_action, r_month, r_day,"
                        " r_leapmonth, r_enable, r_uid, r_href FROM reminder WHERE " + where, params)
    rows = cursor.fetchall()
    return [dict(zip(["id", "subject", "freq", "alarm", "week", "action", "month", "day", "leap", "enabled", "uid", "href"],
                     (r[0], bytes(r[1]).decode("gbk"),) + tuple(r[2:]))) for r in rows]


def change_on_server(event, **properties):
    """What another client does: rewrites properties of the event and saves it."""
    cal = icalendar.Calendar.from_ical(event.data)
    for component in cal.walk("VEVENT"):
        for name, value in properties.items():
            component[name] = value
    event.data = cal.to_ical()
    event.save()


def run(kind, server, rilo, db, table, ids, lunar, t, count):
    out, err = rilo.sync()
    check("the first sync sends every reminder", out == "sent %d, received 0, deleted 0, conflicts 0" % count, out + err)
    calendar, found = events_of(server)
    check("one event per reminder", len(found) == count, sorted(found))
    other = found.get("导入的事件", (None, {}))[1]
    check("an imported rule we cannot express goes up untouched", str(other.get("LOCATION")) == "别处" and
          dict(other.get("RRULE", {})) == {"FREQ": ["DAILY"], "COUNT": [400]} and not other.walk("VALARM"), other)
    for subject, klass, freq, alarm, fields, rrule, lunar_rule in table:
        pair = found.get(subject)
        if not pair:
            check("%s is on the server" % subject, False)
            continue
        event = pair[1]
        check("%s starts at its alarm" % subject, event.decoded("DTSTART") == alarm, event.decoded("DTSTART"))
        check("%s has its body" % subject, str(event["DESCRIPTION"]) == subject + "的正文;逗号,第二行\n完", event.get("DESCRIPTION"))
        category = ["办公", "约会", "假日", "会议", "周年", "生日", "其它"][klass]
        check("%s has its category" % subject, category in event.to_ical().decode(), event.get("CATEGORIES"))
        alarms = event.walk("VALARM")
        check("%s has a display alarm at its time" % subject,
              len(alarms) == 1 and str(alarms[0]["ACTION"]) == "DISPLAY" and alarms[0].decoded("TRIGGER") == datetime.timedelta(0))
        got_rule = {k: v for k, v in dict(event.get("RRULE", {})).items()}
        check("%s has the rule %s" % (subject, rrule), (got_rule or None) == rrule, got_rule)
        if lunar_rule:
            month, day, leap = lunar_rule
            raw = event.to_ical().decode().replace("\\;", ";")
            check("%s keeps its lunar rule" % subject, "X-RILO-LUNAR:MONTH=%d;DAY=%d;LEAP=%d" % lunar_rule in raw, raw[:400])
            dates = []
            for rdate in event.get("RDATE", []) if isinstance(event.get("RDATE"), list) else [event.get("RDATE")]:
                dates += [d.dt.date() for d in rdate.dts]
            expected = lunar.following(month, day, leap, alarm.date() + datetime.timedelta(days=1), 5)
            check("%s lists its next lunar years' days" % subject, sorted(dates)[:len(expected)] == expected,
                  (sorted(dates)[:5], expected))
            check("%s is not sent as an RSCALE rule" % subject, "RSCALE" not in raw)
    lock = found["每周一和周五锁屏"][1]
    check("the lock action travels as X-RILO-ACTION", str(lock.get("X-RILO-ACTION")) == "LOCK", lock.get("X-RILO-ACTION"))

    out, _ = rilo.sync()
    check("a second sync finds nothing to do", out == "sent 0, received 0, deleted 0, conflicts 0", out)

    # Changed, deleted and made on the server by another client.
    change_on_server(found["一次的提醒"][0], SUMMARY="服务器改了标题", LOCATION="会议室")
    change_on_server(found["农历腊月三十"][0], SUMMARY="农历除夕改名")
    found["隔天早上八点"][0].delete()
    tuesday = next_weekday(t, 1)
    calendar.save_event("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\nBEGIN:VEVENT\r\nUID:phone-1\r\n"
                        "DTSTAMP:20260101T000000Z\r\nDTSTART:%sT180000\r\nRRULE:FREQ=WEEKLY;BYDAY=TU,TH\r\n"
                        "SUMMARY:手机上的每周\r\nX-RILO-ACTION:SHUTDOWN\r\nX-RILO-CONFIRM:1\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"
                        % tuesday.strftime("%Y%m%d"))
    first_monday = next(d for d in (t + datetime.timedelta(days=i) for i in range(40)) if d.weekday() == 0 and d.day <= 7)
    calendar.save_event("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\nBEGIN:VEVENT\r\nUID:phone-2\r\n"
                        "DTSTAMP:20260101T000000Z\r\nDTSTART:20250106T090000\r\nRRULE:FREQ=MONTHLY;BYDAY=1MO\r\n"
                        "SUMMARY:每月第一个星期一\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
    out, _ = rilo.sync()
    check("changes, new events and a deletion come down", out == "sent 0, received 4, deleted 1, conflicts 0", out)
    check("the change made there is here", row_of(db, "r_id=?", (ids["一次的提醒"],))[0]["subject"] == "服务器改了标题")
    check("the deletion made there is here", not row_of(db, "r_id=?", (ids["隔天早上八点"],)))
    renamed = row_of(db, "r_id=?", (ids["农历腊月三十"],))[0]
    check("a lunar rule renamed elsewhere stays lunar", (renamed["subject"], renamed["freq"], renamed["month"], renamed["day"])
          == ("农历除夕改名", 6, 12, 30), renamed)
    phone = row_of(db, "r_uid='phone-1'")
    check("a weekly event made there is a weekly reminder", phone and phone[0]["freq"] == 3 and phone[0]["week"] == "0010100"
          and phone[0]["alarm"] == epoch(at(tuesday, datetime.time(18))), phone)
    check("an action from the server is not taken", phone and phone[0]["action"] == 0, phone)
    foreign = row_of(db, "r_uid='phone-2'")
    check("a rule we cannot express comes as its next occurrence", foreign and foreign[0]["freq"] == 0 and
          foreign[0]["alarm"] == epoch(at(first_monday, datetime.time(9))) and foreign[0]["enabled"] == 1, foreign)

    # Changed, deleted and made here.
    db.execute("UPDATE reminder SET r_body=CAST(? AS TEXT) WHERE r_id=?", (gbk("本机改了正文"), ids["一次的提醒"]))
    hourly = row_of(db, "r_id=?", (ids["每小时二十分"],))[0]
    # What DeleteReminder does: the server name is remembered with the row's deletion.
    db.execute("INSERT INTO syncgone(g_uid,g_href,g_etag) SELECT r_uid,r_href,r_etag FROM reminder WHERE r_id=?", (hourly["id"],))
    db.execute("DELETE FROM reminder WHERE r_id=?", (hourly["id"],))
    db.execute("INSERT INTO reminder (r_class, r_subject, r_enable, r_alarmtime, r_endtime, r_freq, r_datetime, r_week)"
               " VALUES (2, CAST(? AS TEXT), 1, ?, ?, 0, 0, '0000000')",
               (gbk("本机新加"), epoch(at(t, datetime.time(21))), epoch(at(t, datetime.time(21))) + 86400))
    db.commit()
    out, _ = rilo.sync()
    check("changes, a new reminder and a deletion go up", out == "sent 2, received 0, deleted 1, conflicts 0", out)
    _, found = events_of(server)
    once = found.get("服务器改了标题", (None, {}))[1]
    check("the change made here is there", str(once.get("DESCRIPTION")) == "本机改了正文", once.get("DESCRIPTION"))
    check("what the other client added stays", str(once.get("LOCATION")) == "会议室", once.get("LOCATION"))
    check("the deletion made here is there", "每小时二十分" not in found, sorted(found))
    check("the new reminder is there", "本机新加" in found, sorted(found))

    # A change on both sides: the server's wins, ours stays as a copy and goes up too.
    db.execute("UPDATE reminder SET r_subject=CAST(? AS TEXT) WHERE r_id=?", (gbk("本机改的锁屏"), ids["每周一和周五锁屏"]))
    db.commit()
    change_on_server(found["每周一和周五锁屏"][0], SUMMARY="服务器改的锁屏")
    out, _ = rilo.sync()
    check("a change on both sides is a conflict", out == "sent 1, received 1, deleted 0, conflicts 1", out)
    original = row_of(db, "r_id=?", (ids["每周一和周五锁屏"],))[0]
    check("the server's change wins", original["subject"] == "服务器改的锁屏" and original["action"] == 1, original)
    copies = row_of(db, "CAST(r_subject AS BLOB)=?", (gbk("本机改的锁屏" + COPY),))
    check("ours is kept as a copy", len(copies) == 1 and copies[0]["href"], copies)
    _, found = events_of(server)
    check("the copy is on the server", "本机改的锁屏" + COPY in found, sorted(found))

    # Offline: the change waits for the server.
    server.stop()
    db.execute("UPDATE reminder SET r_subject=CAST(? AS TEXT) WHERE r_id=?", (gbk("离线时改的"), ids["每季度十五号"]))
    db.commit()
    out, err = rilo.sync(expect_code=1)
    check("a sync without the server fails in words", "no network" in err and out == "sent 0, received 0, deleted 0, conflicts 0",
          out + err)
    server.start()
    out, _ = rilo.sync()
    check("the offline change goes at the next sync", out == "sent 1, received 0, deleted 0, conflicts 0", out)
    _, found = events_of(server)
    check("the offline change is there", "离线时改的" in found, sorted(found))
    out, _ = rilo.sync()
    check("and then nothing is left to do", out == "sent 0, received 0, deleted 0, conflicts 0", out)


if __name__ == "__main__":
    sys.exit(main())
