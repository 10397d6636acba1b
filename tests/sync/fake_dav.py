"""A CalDAV server that misbehaves on purpose, on 127.0.0.1 (a free port, printed on the first
line): it finds one calendar like a real one and then answers the calendar's requests as MODE
says.

usage: fake_dav.py MODE [MARK]   (401, 500, cut, slow, garbage, 412, moved)
MARK, when given, is a file each request is written to (its method and path, a line each) as it
comes.
"""
import base64
import re
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

MODE = sys.argv[1]
MARK = sys.argv[2] if len(sys.argv) > 2 else None
HEAD = '<?xml version="1.0"?><d:multistatus xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav">'
OK = "<d:status>HTTP/1.1 200 OK</d:status>"
PUT_BODIES = {}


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
        if self.command == "PROPFIND" and self.path == "/":
            return self.answer(207, multistatus(("/", "<d:current-user-principal><d:href>/p/</d:href>"
                                                      "</d:current-user-principal>")))
        if self.command == "PROPFIND" and self.path == "/p/":
            return self.answer(207, multistatus(("/p/", "<c:calendar-home-set><d:href>/home/</d:href></c:calendar-home-set>")))
        if self.command == "PROPFIND" and self.path == "/home/":
            return self.answer(207, multistatus(("/home/cal/", "<d:resourcetype><d:collection/><c:calendar/></d:resourcetype>"
                                                               "<d:displayname>RiloCalendar</d:displayname>")))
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
print(server.server_address[1], flush=True)
server.serve_forever()
