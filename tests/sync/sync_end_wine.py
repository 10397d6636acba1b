"""The program's end while a sync waits on a slow server: the window tests
SyncEndTest.* under Wine against fake_dav.py's slow mode, whose log of
requests tells a test when the slow answer began, so that it ends the service then. One ends
its process as the program does with the worker still in its request; this script then finds
the process ended without a crash and the database file whole with its reminder.

usage: sync_end_wine.py WORK_DIR WINE_RUN RILO_WINTESTS
"""
import os
import re
import shutil
import sqlite3
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def run(wine_run, wintests, env, name):
    done = subprocess.run([wine_run, wintests, "--gtest_filter=SyncEndTest." + name, "--gtest_brief=0"],
                          env=env, capture_output=True, timeout=120)
    out = done.stdout.decode(errors="replace")
    print(out[-4000:])
    print(done.stderr.decode(errors="replace")[-2000:])
    return done.returncode, out


def main():
    work, wine_run, wintests = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    log = os.path.join(work, "requests.log")
    server = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "fake_dav.py"), "slow", log],
                              stdout=subprocess.PIPE)
    fails = []
    try:
        port = int(server.stdout.readline())
        env = dict(os.environ, RILO_SLOW_URL="http://127.0.0.1:%d/" % port,
                   RILO_SLOW_MARK="Z:" + os.path.abspath(log).replace("/", "\\"))
        code, out = run(wine_run, wintests, env, "EndingWhileASyncWaitsStopsItAtItsNextRequest")
        if code != 0 or "[  PASSED  ] 1 test" not in out:
            fails.append("the worker stopped at its next request (exit %d)" % code)
        os.remove(log)
        code, out = run(wine_run, wintests, env, "EndingWhileASyncWaitsEndsTheProcessAndKeepsTheFile")
        found = re.search(r"^DB=(.+?)\r?$", out, re.M)
        if code != 0 or "Failure" in out or not found:
            fails.append("the process ended by the program's end, no crash, no failure (exit %d)" % code)
        if "[       OK ]" in out:
            fails.append("the process ended by the program's end, not by the test's")
        if found:
            unix = subprocess.run([wine_run, "winepath", "-u", found.group(1)], capture_output=True,
                                  env=env).stdout.decode().strip()
            db = sqlite3.connect(unix)
            db.text_factory = bytes  # the program's texts are GBK
            check = db.execute("PRAGMA integrity_check").fetchone()[0]
            rows = db.execute("SELECT r_subject, r_href FROM reminder").fetchall()
            db.close()
            if check != b"ok":
                fails.append("the database is whole: %s" % check)
            if rows != [("同步中退出".encode("gbk"), None)]:
                fails.append("the reminder is there, not sent: %r" % rows)
            shutil.rmtree(os.path.dirname(unix), ignore_errors=True)
    finally:
        server.kill()
        server.wait()
    for f in fails:
        print("FAIL: " + f)
    return 1 if fails else 0


if __name__ == "__main__":
    sys.exit(main())
