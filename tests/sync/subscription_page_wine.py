"""The settings dialog's "订阅" page under Wine against a feed server on loopback
(feed_server.py): the window test (SubscriptionPageTest.LiveFeed...) adds the feed through a
redirect, sees its events in the grid and the tooltip and turns it off; the page and the grid
are saved as screenshots.

usage: subscription_page_wine.py WORK_DIR SHOTS_DIR WINE_RUN RILO_WINTESTS
"""
import datetime
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_run import fresh_folders, keep_screenshots, run_window_tests, verdict  # noqa: E402

CST = datetime.timezone(datetime.timedelta(hours=8))
SUBJECT = "团队例会"


def main():
    work, shots, wine_run, wintests = sys.argv[1:5]
    fresh_folders(work, shots)
    today = datetime.datetime.now(CST).date()
    # Floating times and dates: the day is the same in whatever zone the program runs.
    feed = ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//team//feed//ZH\r\n"
            "BEGIN:VEVENT\r\nUID:meeting@team\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:{d}T093000\r\n"
            "DURATION:PT1H\r\nSUMMARY:{s}\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:holiday@team\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:{d}\r\n"
            "SUMMARY:公司活动日\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n").format(d=today.strftime("%Y%m%d"), s=SUBJECT)
    with open(os.path.join(work, "team.ics"), "w", encoding="utf-8") as f:
        f.write(feed)
    server = subprocess.Popen([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "feed_server.py"),
                               work], stdout=subprocess.PIPE)
    fails = []
    try:
        port = int(server.stdout.readline())
        env = dict(os.environ, RILO_FEED_URL="http://127.0.0.1:%d/moved/team.ics" % port,
                   RILO_FEED_DAY=str(today.day), RILO_FEED_SUBJECT=SUBJECT, RILO_FEED_SHOTS=shots)
        run_window_tests(wine_run, wintests, "SubscriptionPageTest.LiveFeed*", env, 1, fails)
        with open(os.path.join(work, "requests.log")) as log:
            requests = log.read().splitlines()
        if not requests or not requests[0].startswith("/moved/team.ics") or not any(
                r.startswith("/team.ics") for r in requests):
            fails.append("the feed was fetched through its redirect: %s" % requests)
        keep_screenshots(shots, ("subscription_page", "subscription_grid"), fails)
    finally:
        server.terminate()
        server.wait()
    return verdict(fails)


if __name__ == "__main__":
    sys.exit(main())
