"""The settings dialog's "同步" page under Wine against a real Radicale on loopback: an event
made on the server with an independent client (python3-caldav) before, the program's window
test (SyncPageTest.LiveServer...) syncing from the page, then the reminder made in the program
read back from the server; the page, the grid and the page with a conflict copy (from
SyncPageTest.AConflictCopy...) saved as screenshots.

usage: sync_page_wine.py WORK_DIR SHOTS_DIR WINE_RUN RILO_WINTESTS
"""
import datetime
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import davserver  # noqa: E402
from window_run import fresh_folders, keep_screenshots, run_window_tests, verdict  # noqa: E402

try:
    import caldav
    import icalendar
except ImportError as error:
    sys.exit("sync_page_wine: /usr/bin/python3 lacks python3-caldav or python3-icalendar: %s" % error)

CST = datetime.timezone(datetime.timedelta(hours=8))
SUBJECT = "服务器上做的提醒"


def main():
    work, shots, wine_run, wintests = sys.argv[1:5]
    fresh_folders(work, shots)
    now = datetime.datetime.now(CST)
    # A day of the month the grid shows when the test starts: tomorrow, or today late.
    tomorrow = now + datetime.timedelta(days=1)
    when = tomorrow.replace(hour=9, minute=0, second=0, microsecond=0) if tomorrow.month == now.month \
        else now.replace(hour=23, minute=59, second=0, microsecond=0)
    server = davserver.Server("radicale", os.path.join(work, "server"))
    server.start()
    try:
        client = caldav.DAVClient(url=server.url, username=server.user, password=server.password)
        calendar = client.principal().make_calendar(name="RiloCalendar")
        calendar.save_event("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\nBEGIN:VEVENT\r\n"
                            "UID:page-test-1\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:%s\r\nSUMMARY:%s\r\n"
                            "END:VEVENT\r\nEND:VCALENDAR\r\n" % (when.strftime("%Y%m%dT%H%M%S"), SUBJECT))
        env = dict(os.environ, RILO_SYNC_URL=server.url, RILO_SYNC_USER=server.user,
                   RILO_SYNC_PASSWORD=server.password, RILO_SYNC_DAY=when.strftime("%Y-%m-%d"),
                   RILO_SYNC_SUBJECT=SUBJECT, RILO_SYNC_SHOTS=shots)
        fails = []
        out = run_window_tests(wine_run, wintests, "SyncPageTest.LiveServer*:SyncPageTest.AConflictCopy*", env, 2, fails)
        found = {}
        for event in calendar.events():
            for component in icalendar.Calendar.from_ical(event.data).walk("VEVENT"):
                found[str(component["SUMMARY"])] = component
        if "本机做的提醒" not in found:
            fails.append("the reminder made in the program is on the server: %s" % sorted(found))
        # The page's box put the festivals up as a calendar of their own.
        festivals = [c for c in client.principal().calendars() if c.name == "RiloCalendar 节日"]
        uids = [str(e["UID"]) for c in festivals for o in c.events()
                for e in icalendar.Calendar.from_ical(o.data).walk("VEVENT")]
        told = [line for line in out.splitlines() if line.startswith("FESTIVALS=")]
        if not told or len(uids) != int(told[0].split("=")[1]) or not all(u.startswith("festival-") for u in uids):
            fails.append("the festivals' calendar holds each occurrence: %d events, test said %s" % (len(uids), told))
        keep_screenshots(shots, ("sync_page", "sync_grid", "sync_conflicts"), fails)
    finally:
        server.stop()
    return verdict(fails)


if __name__ == "__main__":
    sys.exit(main())
