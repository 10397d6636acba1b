"""The settings dialog's "订阅" page under Wine against a feed server on loopback
(feed_server.py): the window test (SubscriptionPageTest.LiveFeed...) adds the feed through a
redirect, sees its events in the grid and the tooltip and turns it off; the page and the grid
are saved as screenshots.

usage: subscription_page_wine.py WORK_DIR SHOTS_DIR WINE_RUN RILO_WINTESTS
"""
import datetime
import os
import shutil
import subprocess
import sys

CST = datetime.timezone(datetime.timedelta(hours=8))
SUBJECT = "团队例会"


def main():
    work, shots, wine_run, wintests = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    os.makedirs(shots, exist_ok=True)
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
        done = subprocess.run([wine_run, wintests, "--gtest_filter=SubscriptionPageTest.LiveFeed*", "--gtest_brief=0"],
                              env=env, capture_output=True, timeout=240)
        out = done.stdout.decode(errors="replace")
        print(out[-4000:])
        print(done.stderr.decode(errors="replace")[-2000:])
        if done.returncode != 0 or "[  PASSED  ] 1 test" not in out:
            fails.append("the window test (exit %d)" % done.returncode)
        with open(os.path.join(work, "requests.log")) as log:
            requests = log.read().splitlines()
        if not requests or not requests[0].startswith("/moved/team.ics") or not any(
                r.startswith("/team.ics") for r in requests):
            fails.append("the feed was fetched through its redirect: %s" % requests)
        for name in ("subscription_page", "subscription_grid"):
            bmp = os.path.join(shots, name + ".bmp")
            if os.path.exists(bmp):
                subprocess.run(["convert", bmp, os.path.join(shots, name + ".png")], check=False)
                os.remove(bmp)
            else:
                fails.append("no screenshot %s" % name)
    finally:
        server.terminate()
        server.wait()
    for f in fails:
        print("FAIL: " + f)
    print("%d failures" % len(fails))
    return 1 if fails else 0


if __name__ == "__main__":
    sys.exit(main())
