"""A calendar feed server on 127.0.0.1 (a free port, printed on the first line), serving the
files of DIR as they are at each request:

  /NAME          the file DIR/NAME as text/calendar, with an ETag and Last-Modified of its
                 content; If-None-Match or If-Modified-Since that match answer 304
  /moved/NAME    302 to /NAME
  /status/N      an error page with status N (text/html)

Each request's path and its conditional headers are appended to DIR/requests.log.

usage: feed_server.py DIR
"""
import email.utils
import hashlib
import os
import sys
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

ROOT = sys.argv[1]


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body=b"", headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        with open(os.path.join(ROOT, "requests.log"), "a") as log:
            log.write("%s if-none-match=%s if-modified-since=%s\n" % (
                self.path, self.headers.get("If-None-Match", ""), self.headers.get("If-Modified-Since", "")))
        path = self.path.split("?")[0]
        if path.startswith("/moved/"):
            return self.answer(302, b"", [("Location", path[len("/moved"):])])
        if path.startswith("/status/"):
            return self.answer(int(path[len("/status/"):]), b"<html><body>error</body></html>",
                               [("Content-Type", "text/html")])
        name = os.path.basename(path)
        try:
            with open(os.path.join(ROOT, name), "rb") as f:
                body = f.read()
            stamp = os.path.getmtime(os.path.join(ROOT, name))
        except OSError:
            return self.answer(404, b"<html>not found</html>", [("Content-Type", "text/html")])
        etag = '"%s"' % hashlib.sha1(body).hexdigest()[:16]
        modified = email.utils.formatdate(int(stamp), usegmt=True)
        if self.headers.get("If-None-Match") == etag or (
                not self.headers.get("If-None-Match") and self.headers.get("If-Modified-Since") == modified):
            return self.answer(304, b"", [("ETag", etag)])
        kind = "text/html" if name.endswith(".html") else "text/calendar; charset=utf-8"
        self.answer(200, body, [("Content-Type", kind), ("ETag", etag), ("Last-Modified", modified)])


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
