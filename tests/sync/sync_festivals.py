"""`rilocal sync --festivals` with a real CalDAV server: the festivals go up as a calendar of their
own, "RiloCalendar 节日", one all-day event per occurrence with the UID and text `rilocal ics`
gives them (read back with python3-caldav); a second sync sends nothing; a renamed festival's
occurrences are replaced and a deleted one's deleted; an event someone else put there stays;
nothing is read back into the festivals.

usage: sync_festivals.py radicale|xandikos DELIVERED_DB WORK_DIR RILOCAL
"""
import datetime
import os
import sqlite3
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import davserver  # noqa: E402
from sync_servers import CST, FAILS, caldav, check, fresh_work, icalendar  # noqa: E402

NAME = "RiloCalendar 节日"


def events_of(text):
    """UID -> (SUMMARY, DTSTART, CATEGORIES) of every VEVENT of an iCalendar text."""
    found = {}
    for component in icalendar.Calendar.from_ical(text).walk("VEVENT"):
        categories = component.get("CATEGORIES")
        found[str(component["UID"])] = (str(component["SUMMARY"]), component.decoded("DTSTART"),
                                        categories.to_ical().decode() if categories else None)
    return found


def main():
    kind, delivered, work, rilocal = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    db_path, password_file = fresh_work(delivered, work, rilocal)
    year = datetime.datetime.now(CST).year

    def exported():
        done = subprocess.run(rilocal + ["--db", db_path, "ics", "%d-01-01" % year, "%d-12-31" % (year + 1)],
                              capture_output=True, check=True)
        return {uid: e for uid, e in events_of(done.stdout).items() if uid.startswith("festival-")}

    server = davserver.Server(kind, os.path.join(work, "server"))
    server.start()
    try:
        def sync():
            done = subprocess.run(rilocal + ["--db", db_path, "sync", "--url", server.url, "--user", server.user,
                                             "--password-file", password_file, "--timeout", "20", "--festivals"],
                                  capture_output=True, timeout=240)
            out = done.stdout.decode()
            check("sync exits 0", done.returncode == 0, out + done.stderr.decode())
            return out.strip().splitlines()[-1]

        def on_server():
            client = caldav.DAVClient(url=server.url, username=server.user, password=server.password)
            calendars = [c for c in client.principal().calendars() if c.name == NAME]
            check("one calendar named %s" % NAME, len(calendars) == 1, [c.name for c in client.principal().calendars()])
            found = {}
            for event in calendars[0].events():
                found.update(events_of(event.data))
            return calendars[0], found

        want = exported()
        first = sync()
        calendar, found = on_server()
        check("every occurrence went up once", first == "festivals: sent %d, deleted 0" % len(want), first)
        check("the events are the export's", found == want,
              sorted(set(found.items()) ^ set(want.items()))[:6])
        check("the reminders' calendar holds no festival",
              not any(c.name == "RiloCalendar" and any("festival-" in e.data for e in c.events())
                      for c in caldav.DAVClient(url=server.url, username=server.user,
                                                password=server.password).principal().calendars()))
        check("a second sync sends nothing", sync() == "festivals: sent 0, deleted 0")

        # Someone else's event there stays; a change there is not read back.
        calendar.save_event("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\nBEGIN:VEVENT\r\nUID:other-1\r\n"
                            "DTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:%d0601\r\nSUMMARY:别人的\r\n"
                            "END:VEVENT\r\nEND:VCALENDAR\r\n" % year)
        db = sqlite3.connect(db_path)
        db.text_factory = bytes
        before = db.execute("SELECT * FROM festivals ORDER BY f_id").fetchall()
        spring = db.execute("SELECT f_id FROM festivals WHERE f_name=CAST(? AS TEXT)", ("春节".encode("gbk"),)).fetchone()[0]
        gone = db.execute("SELECT f_id FROM festivals WHERE f_type=0 AND f_id<>? ORDER BY f_id LIMIT 1", (spring,)).fetchone()[0]
        db.execute("UPDATE festivals SET f_name=CAST(? AS TEXT) WHERE f_id=?", ("新春".encode("gbk"), spring))
        db.execute("DELETE FROM festivals WHERE f_id=?", (gone,))
        db.commit()
        renamed = sum(1 for uid in want if uid.startswith("festival-%d-" % spring))
        deleted = sum(1 for uid in want if uid.startswith("festival-%d-" % gone))
        want = exported()
        third = sync()
        check("the renamed occurrences replaced, the deleted ones deleted",
              third == "festivals: sent %d, deleted %d" % (renamed, deleted), third)
        _, found = on_server()
        check("the server holds the festivals as they are now, and the other event",
              {u: e for u, e in found.items() if u != "other-1"} == want and "other-1" in found,
              sorted(set(found.items()) ^ set(want.items()))[:6])
        after = db.execute("SELECT * FROM festivals ORDER BY f_id").fetchall()
        check("nothing came back into the festivals", len(after) == len(before) - 1)
        db.close()
    finally:
        server.stop()
    print("%d failures" % len(FAILS))
    return 1 if FAILS else 0


if __name__ == "__main__":
    sys.exit(main())
