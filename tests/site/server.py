#!/usr/bin/env python3
"""The stand-in site: serves tests/site/ over HTTPS on loopback and collects
what its pages report about themselves.

Pages POST a JSON object to /report; tests read the reports in-process
through SiteServer.wait_for_report(). The client always opens the site root;
a test that wants it on another page sets start_page, and the root then
redirects there. Files that live outside tests/site/ (build products) are
added with provide(). Run as a program it serves until interrupted (used by
the run command and the benchmarks).

/hostile/to-local answers with a redirect to the client's local scheme, as a
hostile site would, and pages take form posts as plain requests.
"""

import argparse
import http.server
import json
import os
import pathlib
import ssl
import subprocess
import threading
import time
import urllib.parse

SITE_ROOT = pathlib.Path(__file__).resolve().parent


def ensure_certificate(cert_path, host):
    """Makes a self-signed certificate for host at cert_path (key beside it,
    ending in .key) unless one is already there."""
    cert = pathlib.Path(cert_path)
    key = cert.with_suffix(".key")
    if cert.exists() and key.exists():
        return cert, key
    cert.parent.mkdir(parents=True, exist_ok=True)
    kind = "IP" if host.replace(".", "").isdigit() else "DNS"
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "30",
         "-subj", f"/CN={host}", "-addext", f"subjectAltName={kind}:{host}",
         "-keyout", str(key), "-out", str(cert)],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


class SiteServer:
    """HTTPS server for the stand-in site, running on a thread of its own."""

    def __init__(self, site_url, cert_path, root=SITE_ROOT):
        parsed = urllib.parse.urlsplit(site_url)
        self.host = parsed.hostname
        self.port = parsed.port or 443
        self.root = pathlib.Path(root)
        self.cert, self.key = ensure_certificate(cert_path, self.host)
        self.start_page = None  # where "/" redirects to instead of serving index.html
        self._provided = {}
        self._reports = []
        self._requested = []
        self._changed = threading.Condition()
        self._stopping = threading.Event()
        self._httpd = None
        self._thread = None

    def start(self):
        server = self
        self._stopping.clear()

        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=str(server.root), **kwargs)

            def end_headers(self):
                self.send_header("Cache-Control", "no-store")
                super().end_headers()

            def do_GET(self):
                path = urllib.parse.urlsplit(self.path).path
                with server._changed:
                    server._requested.append(path)
                if path == "/" and server.start_page:
                    self.redirect(server.start_page)
                elif path == "/hostile/to-local":
                    self.redirect("vinca://localhost/index.html")
                elif path == "/pending":
                    # Never answered while the server runs: a request still in flight.
                    server._stopping.wait()
                elif path in server._provided:
                    content_type, body = server._provided[path]
                    self.send_response(200)
                    self.send_header("Content-Type", content_type)
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body)
                else:
                    super().do_GET()

            def redirect(self, location):
                self.send_response(302)
                self.send_header("Location", location)
                self.send_header("Content-Length", "0")
                self.end_headers()

            def do_POST(self):
                path = urllib.parse.urlsplit(self.path).path
                if path == "/pending":
                    server._stopping.wait()
                    return
                if path.endswith(".html"):
                    self.rfile.read(int(self.headers.get("Content-Length") or 0))
                    self.do_GET()
                    return
                if path != "/report":
                    self.send_error(404)
                    return
                length = int(self.headers.get("Content-Length") or 0)
                try:
                    report = json.loads(self.rfile.read(length) or b"{}")
                except ValueError:
                    self.send_error(400, "report is not JSON")
                    return
                report["received_at"] = time.monotonic()
                with server._changed:
                    server._reports.append(report)
                    server._changed.notify_all()
                self.send_response(204)
                self.end_headers()

            def log_message(self, *args):
                pass

        self._httpd = http.server.ThreadingHTTPServer((self.host, self.port), Handler)
        self._httpd.daemon_threads = True
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(self.cert, self.key)
        self._httpd.socket = context.wrap_socket(self._httpd.socket, server_side=True)
        self._thread = threading.Thread(target=self._httpd.serve_forever, daemon=True)
        self._thread.start()
        return self

    def stop(self):
        self._stopping.set()
        if self._httpd:
            self._httpd.shutdown()
            self._httpd.server_close()
            self._httpd = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    def provide(self, path, body, content_type):
        """Serves body (bytes) at path, in addition to the files of the site."""
        self._provided[path] = (content_type, body)

    def clear_reports(self):
        with self._changed:
            self._reports.clear()
            self._requested.clear()

    def requested(self):
        """The paths requested with GET since the reports were last cleared."""
        with self._changed:
            return list(self._requested)

    def reports(self, kind=None):
        with self._changed:
            return [r for r in self._reports if kind is None or r.get("kind") == kind]

    def wait_for_report(self, kind, timeout=15, where=lambda report: True):
        """Returns the first report of this kind that satisfies where, waiting
        for it up to timeout seconds; raises TimeoutError otherwise."""
        deadline = time.monotonic() + timeout
        with self._changed:
            while True:
                for report in self._reports:
                    if report.get("kind") == kind and where(report):
                        return report
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    seen = [r.get("kind") for r in self._reports]
                    raise TimeoutError(f"no '{kind}' report within {timeout} s; seen: {seen}")
                self._changed.wait(remaining)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--site-url", default=os.environ.get("LUMORA_SITE_URL", "https://127.0.0.1:48443"))
    parser.add_argument("--cert", required=True, help="PEM certificate; made here if missing")
    args = parser.parse_args()
    with SiteServer(args.site_url, args.cert):
        print(f"serving {SITE_ROOT} on {args.site_url}", flush=True)
        try:
            threading.Event().wait()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
