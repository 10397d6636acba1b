"""`rilocal sync` against a server that refuses, breaks, cuts its answer short or stalls: exit
code 1, the reason in words, the reminder left as it was; a name taken on the server (412) is
taken as the server's event.

usage: sync_errors.py DELIVERED_DB WORK_DIR RILOCAL
"""
import os
import shutil
import sqlite3
import subprocess
import sys
import time

FAILS = []
HERE = os.path.dirname(os.path.abspath(__file__))


def check(name, ok, detail=""):
    print("%s: %s%s" % ("ok" if ok else "FAIL", name, "" if ok else " " + str(detail)))
    if not ok:
        FAILS.append(name)


def main():
    delivered, work, rilocal = sys.argv[1], sys.argv[2], sys.argv[3:]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    password = os.path.join(work, "password")
    with open(password, "w") as f:
        f.write("secret\n")
    cases = [
        # mode, exit code, words on stderr, summary
        ("401", 1, "user name or password", "sent 0, received 0, deleted 0, conflicts 0"),
        ("500", 1, "refused REPORT", "sent 0, received 0, deleted 0, conflicts 0"),
        ("garbage", 1, "XML", "sent 0, received 0, deleted 0, conflicts 0"),
        ("cut", 1, "cut off", "sent 0, received 0, deleted 0, conflicts 0"),
        ("slow", 1, "did not answer in time", "sent 0, received 0, deleted 0, conflicts 0"),
        ("412", 0, "", "sent 0, received 1, deleted 0, conflicts 0"),
        # Moved elsewhere on the same server, with Basic authentication: followed, method kept.
        ("moved", 0, "", "sent 1, received 0, deleted 0, conflicts 0"),
    ]
    for mode, code, words, summary in cases:
        db_path = os.path.join(work, "db-%s.dll" % mode)
        shutil.copyfile(delivered, db_path)
        db = sqlite3.connect(db_path)
        db.execute("INSERT INTO reminder (r_subject, r_enable, r_alarmtime, r_endtime, r_freq, r_datetime, r_week)"
                   " VALUES ('x', 1, 1893456000, 1893542400, 0, 0, '0000000')")
        db.commit()
        db.close()
        server = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "fake_dav.py"), mode], stdout=subprocess.PIPE)
        try:
            port = int(server.stdout.readline())
            started = time.time()
            start = "/old/" if mode == "moved" else "/"
            done = subprocess.run(rilocal + ["--db", db_path, "sync", "--url", "http://127.0.0.1:%d%s" % (port, start), "--user",
                                             "alice", "--password-file", password, "--timeout", "2"],
                                  capture_output=True, timeout=60)
            took = time.time() - started
        finally:
            server.kill()
            server.wait(timeout=10)
        out, err = done.stdout.decode().strip(), done.stderr.decode()
        check("%s: exit %d" % (mode, code), done.returncode == code, "%d %s" % (done.returncode, err))
        check("%s: says why" % mode, words in err, err)
        check("%s: summary" % mode, out == summary, out)
        db = sqlite3.connect(db_path)
        href, etag, subject = db.execute("SELECT r_href, r_etag, r_subject FROM reminder").fetchone()
        if code:
            check("%s: the reminder is left unsynced" % mode, href is None and etag is None, (href, etag))
        elif mode == "moved":
            check("moved: the reminder went to the new place", href == "/home/cal/" + href.rsplit("/", 1)[-1]
                  and etag == '"e2"', (href, etag))
        else:
            check("%s: the server's event is taken" % mode, href and etag == '"e1"' and subject == "already there",
                  (href, etag, subject))
        if mode == "slow":
            check("slow: given up after the time-out, not the server's 8 s", took < 7, took)
        db.close()
    print("%d failures" % len(FAILS))
    return 1 if FAILS else 0


if __name__ == "__main__":
    sys.exit(main())
