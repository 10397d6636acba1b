"""Starts a real CalDAV server (Radicale or Xandikos) on 127.0.0.1 with a scratch store, on a
free port, and stops it; waits are bounded."""
import os
import socket
import subprocess
import sys
import time

PY = "/usr/bin/python3"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for_port(port, process, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if process.poll() is not None:
            raise SystemExit("davserver: the server ended at start (exit %s)" % process.returncode)
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=0.5):
                return
        except OSError:
            time.sleep(0.05)
    raise SystemExit("davserver: nothing listens on port %d after %d s" % (port, seconds))


class Server:
    """kind: radicale (user alice, password secret) or xandikos (no accounts; alice's principal)."""

    def __init__(self, kind, work):
        self.kind, self.work = kind, work
        self.port = free_port()
        self.process = None
        self.user, self.password = "alice", "secret"
        os.makedirs(work, exist_ok=True)
        if kind == "radicale":
            with open(os.path.join(work, "users"), "w") as f:
                f.write("alice:secret\n")
            with open(os.path.join(work, "config"), "w") as f:
                f.write("[server]\nhosts = 127.0.0.1:%d\n[auth]\ntype = htpasswd\nhtpasswd_filename = %s\n"
                        "htpasswd_encryption = plain\n[storage]\nfilesystem_folder = %s\n[logging]\nlevel = warning\n"
                        % (self.port, os.path.join(work, "users"), os.path.join(work, "store")))

    @property
    def url(self):
        return "http://127.0.0.1:%d/" % self.port

    def start(self):
        if self.kind == "radicale":
            command = [PY, "-m", "radicale", "--config", os.path.join(self.work, "config")]
        else:
            command = [PY, "-m", "xandikos.web", "-d", os.path.join(self.work, "store"), "-l", "127.0.0.1",
                       "-p", str(self.port), "--current-user-principal", "/alice/", "--defaults"]
        self.log = open(os.path.join(self.work, "server.log"), "ab")
        self.process = subprocess.Popen(command, stdout=self.log, stderr=self.log)
        wait_for_port(self.port, self.process)

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=10)
        self.process = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()
        try:
            self.log.close()
        except AttributeError:
            pass
