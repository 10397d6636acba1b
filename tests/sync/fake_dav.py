"""A CalDAV server that misbehaves on purpose, on 127.0.0.1 (a free port, printed on the first
line): it finds one calendar like a real one and then answers the calendar's requests as MODE
says.

usage: fake_dav.py MODE [MARK]
MODE: 401, 500, cut, slow, garbage, 412, moved: as the name says; digest: Digest authentication
only (alice, secret); proxy407: a proxy that wants a login; proxy: a proxy in front of the
server, which takes only requests that came through it (absolute addresses); tls: over TLS with
FAKE_DAV_CERT and FAKE_DAV_KEY; noname: a calendar without a display name; edit412: a reminder
the client had synced is changed there since, and while the client fetches the server's copy
the reminder with the subject 'x' in the database FAKE_DAV_DB is edited, as its user would.
MARK, when given, is a file each request is written to (its method and path, a line each) as it
comes.
"""
import base64
import hashlib
import os
import re
import sqlite3
import ssl
import sys
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

MODE = sys.argv[1]
MARK = sys.argv[2] if len(sys.argv) > 2 else None
HEAD = '<?xml version="1.0"?><d:multistatus xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav">'
OK = "<d:status>HTTP/1.1 200 OK</d:status>"
PUT_BODIES = {}
NONCE = "dcd98b7102dd2f0e8b11d0f600bfb0c093"
EDIT412 = {"etag": '"e0"', "edited": False}
EDIT412_EVENT = ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//fake//EN\r\nBEGIN:VEVENT\r\nUID:edit-1\r\n"
                 "DTSTAMP:20260101T000000Z\r\nDTSTART:20300101T090000\r\nSUMMARY:%s\r\n"
                 "END:VEVENT\r\nEND:VCALENDAR\r\n")


def md5(text):
    return hashlib.md5(text.encode()).hexdigest()


def digest_ok(header, method):
    """RFC 2617 with qop=auth, as a server checks it."""
    if not header or not header.startswith("Digest "):
        return False
    fields = dict((k, v.strip('"')) for k, v in re.findall(r'(\w+)=("[^"]*"|[^,\s]+)', header[7:]))
    if fields.get("username") != "alice" or fields.get("nonce") != NONCE:
        return False
    ha1 = md5("alice:fake:secret")
    ha2 = md5("%s:%s" % (method, fields.get("uri", "")))
    if fields.get("qop") == "auth":
        want = md5("%s:%s:%s:%s:auth:%s" % (ha1, NONCE, fields.get("nc", ""), fields.get("cnonce", ""), ha2))
    else:
        want = md5("%s:%s:%s" % (ha1, NONCE, ha2))
    return fields.get("response") == want


def multistatus(*responses):
    return HEAD + "".join("<d:response><d:href>%s</d:href><d:propstat><d:prop>%s</d:prop>%s</d:propstat></d:response>"
                          % (href, props, OK) for href, props in responses) + "</d:multistatus>"


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body="", headers=()):
        data = body.encode()
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def body(self):
        return self.rfile.read(int(self.headers.get("Content-Length", 0) or 0)).decode(errors="replace")

    def handle_any(self):
        request = self.body()
        if MARK:
            with open(MARK, "a") as mark:
                mark.write("%s %s\n" % (self.command, self.path))
        if MODE == "moved":
            # Every request with the password only, and the service moved from /old/ (308).
            if self.headers.get("Authorization") != "Basic " + base64.b64encode(b"alice:secret").decode():
                return self.answer(401, "who", [("WWW-Authenticate", 'Basic realm="fake"')])
            if self.path.startswith("/old/"):
                return self.answer(308, "", [("Location", self.path[4:])])
            if self.command == "PUT":
                return self.answer(201, "", [("ETag", '"e2"')])
        if MODE == "401":
            return self.answer(401, "no", [("WWW-Authenticate", 'Basic realm="fake"')])
        if MODE == "digest" and not digest_ok(self.headers.get("Authorization"), self.command):
            return self.answer(401, "who", [("WWW-Authenticate", 'Digest realm="fake", nonce="%s", qop="auth", '
                                                                  'algorithm=MD5' % NONCE)])
        if MODE in ("proxy407", "proxy"):
            # A request for a proxy names the whole address; one that came straight is refused.
            if not self.path.startswith("http://"):
                return self.answer(400, "not through the proxy")
            if MODE == "proxy407" and not self.headers.get("Proxy-Authorization"):
                return self.answer(407, "login first", [("Proxy-Authenticate", 'Basic realm="proxy"')])
            self.path = urllib.parse.urlsplit(self.path).path or "/"
        if self.command == "PROPFIND" and self.path == "/":
            return self.answer(207, multistatus(("/", "<d:current-user-principal><d:href>/p/</d:href>"
                                                      "</d:current-user-principal>")))
        if self.command == "PROPFIND" and self.path == "/p/":
            return self.answer(207, multistatus(("/p/", "<c:calendar-home-set><d:href>/home/</d:href></c:calendar-home-set>")))
        if self.command == "PROPFIND" and self.path == "/home/":
            name = "" if MODE == "noname" else "<d:displayname>RiloCalendar</d:displayname>"
            return self.answer(207, multistatus(("/home/cal/", "<d:resourcetype><d:collection/><c:calendar/></d:resourcetype>"
                                                 + name)))
        if self.command == "PUT" and self.path.startswith("/home/cal/") and (
                MODE in ("digest", "proxy", "noname", "tls") or (MODE == "edit412" and not self.headers.get("If-Match"))):
            return self.answer(201, "", [("ETag", '"n1"')])
        if MODE == "edit412":
            if self.command == "REPORT":
                event = EDIT412_EVENT % ("there" if EDIT412["edited"] else "agreed")
                return self.answer(207, multistatus(("/home/cal/edit-1.ics", "<d:getetag>%s</d:getetag><c:calendar-data>"
                                                     "%s</c:calendar-data>" % (EDIT412["etag"], event))))
            if self.command == "PUT":
                return self.answer(412, "changed")
            if self.command == "GET":
                if not EDIT412["edited"]:
                    db = sqlite3.connect(os.environ["FAKE_DAV_DB"])
                    db.execute("UPDATE reminder SET r_subject='edited meanwhile' WHERE r_subject='x'")
                    db.commit()
                    db.close()
                    EDIT412["edited"] = True
                    EDIT412["etag"] = '"e1"'
                return self.answer(200, EDIT412_EVENT % "there", [("ETag", EDIT412["etag"]),
                                                                  ("Content-Type", "text/calendar")])
        if self.command == "REPORT":
            if MODE == "500":
                return self.answer(500, "broken")
            if MODE == "garbage":
                return self.answer(207, "<d:multistatus xmlns:d='DAV:'><d:response>")
            if MODE == "cut":
                self.send_response(207)
                self.send_header("Content-Length", "5000")
                self.end_headers()
                self.wfile.write(HEAD.encode())
                self.wfile.flush()
                self.close_connection = True
                return
            if MODE == "slow":
                time.sleep(8)
            return self.answer(207, multistatus())
        if self.command == "PUT" and MODE == "412":
            PUT_BODIES[self.path] = request
            return self.answer(412, "exists")
        if self.command == "GET" and self.path in PUT_BODIES:
            uid = re.search(r"UID:(\S+)", PUT_BODIES[self.path]).group(1)
            event = ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//fake//EN\r\nBEGIN:VEVENT\r\nUID:%s\r\n"
                     "DTSTAMP:20260101T000000Z\r\nDTSTART:20300101T090000\r\nSUMMARY:already there\r\n"
                     "END:VEVENT\r\nEND:VCALENDAR\r\n" % uid)
            return self.answer(200, event, [("ETag", '"e1"'), ("Content-Type", "text/calendar")])
        return self.answer(404, "")

    do_GET = do_PUT = do_DELETE = do_PROPFIND = do_REPORT = do_MKCALENDAR = handle_any


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
if MODE == "tls":
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.environ["FAKE_DAV_CERT"], os.environ["FAKE_DAV_KEY"])
    server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
