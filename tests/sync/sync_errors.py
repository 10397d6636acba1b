"""`rilocal sync` against a server that refuses, breaks, cuts its answer short or stalls: exit
code 1, the reason in words, the reminder left as it was; a name taken on the server (412) is
taken as the server's event. The transport's other paths: Digest authentication, a proxy in the
user's settings (one that wants a login, one that passes the request on), a certificate that is
not trusted, a calendar the server gives no name. Last, a reminder edited here while the sync
fetches the server's copy of it keeps the edit, which goes with the next sync.

usage: sync_errors.py DELIVERED_DB WORK_DIR RILOCAL
"""
import contextlib
import hashlib
import os
import shutil
import struct
import sqlite3
import subprocess
import sys
import time

FAILS = []
ZERO = "sent 0, received 0, deleted 0, conflicts 0"
HERE = os.path.dirname(os.path.abspath(__file__))


def check(name, ok, detail=""):
    print("%s: %s%s" % ("ok" if ok else "FAIL", name, "" if ok else " " + str(detail)))
    if not ok:
        FAILS.append(name)


def write_file(path, text):
    with open(path, "w") as f:
        f.write(text)


def new_db(delivered, path, columns="", values=""):
    """The delivered database with one reminder 'x' (and its sync columns, when given)."""
    shutil.copyfile(delivered, path)
    db = sqlite3.connect(path)
    db.execute("INSERT INTO reminder (r_subject, r_enable, r_alarmtime, r_endtime, r_freq, r_datetime, r_week%s)"
               " VALUES ('x', 1, 1893456000, 1893542400, 0, 0, '0000000'%s)" % (columns, values))
    db.commit()
    db.close()


def start_server(mode, mark=None, env=None):
    server = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "fake_dav.py"), mode] + ([mark] if mark else []),
                              stdout=subprocess.PIPE, env=env)
    return server, int(server.stdout.readline())


def stop_server(server):
    server.kill()
    server.wait(timeout=10)


def sync(rilocal, db_path, url, password, env=None, extra=()):
    return subprocess.run(rilocal + ["--db", db_path, "sync", "--url", url, "--user", "alice", "--password-file", password,
                                     "--timeout", "2"] + list(extra), capture_output=True, timeout=60, env=env)


def make_certificates(work):
    """A root made afresh, that nothing trusts, and the server's certificate for localhost signed
    by it: (root as DER, server certificate, server key)."""
    root, root_key = os.path.join(work, "root.pem"), os.path.join(work, "root.key")
    cert, key, request = os.path.join(work, "server.pem"), os.path.join(work, "server.key"), os.path.join(work, "server.csr")
    extensions = os.path.join(work, "server.ext")
    write_file(extensions, "subjectAltName=DNS:localhost\nextendedKeyUsage=serverAuth\n")
    for command in (["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", root_key, "-out", root, "-days", "2",
                     "-subj", "/CN=RiloCalendar test root", "-addext", "basicConstraints=critical,CA:TRUE",
                     "-addext", "keyUsage=critical,keyCertSign"],
                    ["req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", request, "-subj", "/CN=localhost"],
                    ["x509", "-req", "-in", request, "-CA", root, "-CAkey", root_key, "-CAcreateserial", "-out", cert,
                     "-days", "2", "-extfile", extensions]):
        subprocess.run(["openssl"] + command, check=True, capture_output=True)
    der = subprocess.run(["openssl", "x509", "-in", root, "-outform", "der"], check=True, capture_output=True).stdout
    return der, cert, key


class TrustedRoot:
    """The test's root among this Wine user's trusted roots while the block runs: the system
    store's registry entry, the certificate as a serialized property (id 32)."""

    def __init__(self, wine, der):
        self.wine = wine
        self.key = "HKCU\\Software\\Microsoft\\SystemCertificates\\Root\\Certificates\\" + \
            hashlib.sha1(der).hexdigest().upper()
        self.blob = (struct.pack("<III", 32, 1, len(der)) + der).hex()

    def __enter__(self):
        subprocess.run(self.wine + ["reg", "add", self.key, "/v", "Blob", "/t", "REG_BINARY", "/d", self.blob, "/f"],
                       check=True, capture_output=True, env=dict(os.environ, RILO_WINE_CONSOLE="1"))

    def __exit__(self, *args):
        subprocess.run(self.wine + ["reg", "delete", self.key, "/f"], capture_output=True)


def main():
    delivered, work, rilocal = sys.argv[1], sys.argv[2], sys.argv[3:]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    password, wrong = os.path.join(work, "password"), os.path.join(work, "wrong")
    write_file(password, "secret\n")
    write_file(wrong, "not-the-password\n")
    root, cert, key = make_certificates(work)
    # Under Wine, the first item runs the program (wine-run.sh), and the test root can be trusted.
    wine = rilocal[:-1] if len(rilocal) > 1 else None
    zero = ZERO
    sent = "sent 1, received 0, deleted 0, conflicts 0"
    # A name that is not this machine's, so that the proxy is not passed by; only the proxy can
    # reach it.
    far = "http://dav.example.test:%d/"
    cases = [
        # mode, exit code, words on stderr, summary, how: password file, address, proxy
        ("401", 1, "user name or password", zero, {}),
        ("500", 1, "refused REPORT", zero, {}),
        ("garbage", 1, "XML", zero, {}),
        ("cut", 1, "cut off", zero, {}),
        ("slow", 1, "did not answer in time", zero, {}),
        ("412", 0, "", "sent 0, received 1, deleted 0, conflicts 0", {}),
        # Moved elsewhere on the same server, with Basic authentication: followed, method kept.
        ("moved", 0, "", sent, {"url": "http://127.0.0.1:%d/old/"}),
        ("digest", 0, "", sent, {}),
        ("digest", 1, "user name or password", zero, {"password": wrong}),
        ("proxy407", 1, "proxy asks for a login", zero, {"url": far, "proxy": True}),
        ("proxy", 0, "", sent, {"url": far, "proxy": True}),
        ("tls", 1, "certificate is not trusted", zero, {"url": "https://localhost:%d/"}),
        # Listed by its address, chosen so: that calendar, none made.
        ("noname", 0, "", sent, {"calendar": "http://127.0.0.1:%d/home/cal/"}),
    ]
    if wine:
        # The same server once its root is trusted (libcurl natively takes the system's roots only).
        cases.append(("tls", 0, "", sent, {"url": "https://localhost:%d/", "trust": True}))
    for mode, code, words, summary, how in cases:
        name = mode + ("-wrong" if "password" in how else "") + ("-trusted" if "trust" in how else "")
        db_path = os.path.join(work, "db-%s.dll" % name)
        mark = os.path.join(work, "requests-%s.log" % name)
        new_db(delivered, db_path)
        server, port = start_server(mode, mark, dict(os.environ, FAKE_DAV_CERT=cert, FAKE_DAV_KEY=key))
        env = dict(os.environ)
        if how.get("proxy"):
            # The proxy of the user's settings; under Wine, the system's default.
            env.update(http_proxy="http://127.0.0.1:%d" % port, no_proxy="")
        extra = ["--calendar", how["calendar"] % port] if "calendar" in how else []
        try:
            started = time.time()
            with TrustedRoot(wine, root) if how.get("trust") else contextlib.nullcontext():
                done = sync(rilocal, db_path, how.get("url", "http://127.0.0.1:%d/") % port, how.get("password", password),
                            env, extra)
            took = time.time() - started
        finally:
            stop_server(server)
        out, err = done.stdout.decode().strip(), done.stderr.decode()
        requests = open(mark).read() if os.path.exists(mark) else ""
        check("%s: exit %d" % (name, code), done.returncode == code, "%d %s" % (done.returncode, err))
        check("%s: says why" % name, words in err, err)
        check("%s: summary" % name, out == summary, out)
        db = sqlite3.connect(db_path)
        href, etag, subject = db.execute("SELECT r_href, r_etag, r_subject FROM reminder").fetchone()
        if code:
            check("%s: the reminder is left unsynced" % name, href is None and etag is None, (href, etag))
        elif mode == "moved":
            check("moved: the reminder went to the new place", href == "/home/cal/" + href.rsplit("/", 1)[-1]
                  and etag == '"e2"', (href, etag))
        elif summary == sent:
            check("%s: the reminder went to the calendar" % name, href and href.startswith("/home/cal/")
                  and etag == '"n1"', (href, etag))
        else:
            check("%s: the server's event is taken" % name, href and etag == '"e1"' and subject == "already there",
                  (href, etag, subject))
        if mode == "slow":
            check("slow: given up after the time-out, not the server's 8 s", took < 7, took)
        if mode == "tls" and code:
            check("tls: nothing was sent", requests == "", requests)
        if mode == "proxy407":
            check("proxy407: asked once, not again and again", requests.count("PROPFIND") == 1, requests)
        if mode == "noname":
            check("noname: no calendar made", "MKCALENDAR" not in requests, requests)
        db.close()
    edited_meanwhile(delivered, work, rilocal, password)
    print("%d failures" % len(FAILS))
    return 1 if FAILS else 0


def edited_meanwhile(delivered, work, rilocal, password):
    """A reminder synced before and changed on both sides; the server's copy is fetched (the
    write of ours was refused, 412) and the user edits the reminder just then. The edit stays;
    the next sync keeps it as the copy beside the server's version."""
    db_path = os.path.join(work, "db-edit412.dll")
    agreed = ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//fake//EN\r\nBEGIN:VEVENT\r\nUID:edit-1\r\n"
              "DTSTAMP:20260101T000000Z\r\nDTSTART:20300101T090000\r\nSUMMARY:agreed\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
    server, port = start_server("edit412", env=dict(os.environ, FAKE_DAV_DB=db_path))
    try:
        url = "http://127.0.0.1:%d/" % port
        new_db(delivered, db_path, ", r_uid, r_href, r_etag, r_ical, r_syncmark",
               ", 'edit-1', '/home/cal/edit-1.ics', '\"e0\"', '%s', 'before:0'" % agreed)
        db = sqlite3.connect(db_path)
        db.execute("INSERT INTO syncaccount (a_url, a_user, a_calendar, a_lastsync, a_result) VALUES (?, 'alice', ?, 0, '')",
                   (url, url + "home/cal/"))
        db.commit()
        db.close()
        first = sync(rilocal, db_path, url, password)
        db = sqlite3.connect(db_path)
        db.text_factory = lambda b: b.decode("gbk")  # the program's texts
        rows = db.execute("SELECT r_subject, r_etag FROM reminder ORDER BY r_id").fetchall()
        db.close()
        check("edit412: the sync ends well", first.returncode == 0, first.stderr.decode())
        check("edit412: nothing taken over the edit", first.stdout.decode().strip() == ZERO, first.stdout)
        check("edit412: the edit stays, not overwritten", rows == [("edited meanwhile", '"e0"')], rows)
        second = sync(rilocal, db_path, url, password)
        db = sqlite3.connect(db_path)
        db.text_factory = lambda b: b.decode("gbk")
        rows = sorted(r[0] for r in db.execute("SELECT r_subject FROM reminder"))
        db.close()
        check("edit412: the next sync keeps the edit as the copy",
              second.stdout.decode().strip() == "sent 1, received 1, deleted 0, conflicts 1"
              and rows == ["edited meanwhile(本机副本)", "there"], (second.stdout, second.stderr, rows))
    finally:
        stop_server(server)


if __name__ == "__main__":
    sys.exit(main())
