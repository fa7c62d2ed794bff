"""The bridge's boundary against a hostile site: calls raced against
navigation, every way a page might read the invoke key, frames of every kind,
floods of wrong keys and hostile bodies. The test host's recording opener
prints every admitted open_url call, so a single admitted call shows."""

import json
import os
import pathlib
import shutil
import tempfile
import time
import urllib.parse

from harness import SITE_URL, TEST_CERT, ClientTestCase
from server import SiteServer

HOST_SCRIPTS = pathlib.Path(__file__).resolve().parent.parent / "host" / "scripts"
HOSTILE = pathlib.Path(__file__).resolve().parent.parent / "site" / "hostile"
SCHEME_FAILS = str(HOST_SCRIPTS / "scheme_fails.js")
SITE = urllib.parse.urlsplit(SITE_URL)
# Another origin on the same trusted host: the site's port plus one.
CROSS_ORIGIN_URL = f"{SITE.scheme}://{SITE.hostname}:{SITE.port + 1}"


def resident_kib(pid):
    for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    raise RuntimeError(f"no VmRSS for {pid}")


class BridgeBoundaryTest(ClientTestCase):

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.cross_origin = SiteServer(CROSS_ORIGIN_URL, TEST_CERT).start()

    @classmethod
    def tearDownClass(cls):
        cls.cross_origin.stop()
        super().tearDownClass()

    def host_script(self, script, **values):
        """A test host script with the report helpers and the given globals ahead of it."""
        folder = pathlib.Path(tempfile.mkdtemp(prefix="vinca-script-"))
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        path = folder / pathlib.Path(script).name
        values.setdefault("REPORT_URL", SITE_URL + "/report")
        prelude = "".join(f"var {name} = {json.dumps(value)};\n" for name, value in values.items())
        path.write_text(prelude + (HOST_SCRIPTS / "report.js").read_text() + pathlib.Path(script).read_text())
        return str(path)

    def start_host(self, *where, script=None, bridge_script=None, extra_env=None, **values):
        args = ["--label", "main", *where, "--recording-opener", "--trust", SITE.hostname, TEST_CERT]
        if script:
            args += ["--script", self.host_script(script, **values)]
        if bridge_script:
            args += ["--bridge-script", bridge_script]
        return self.start_client("vinca_test_host", args=args, extra_env=extra_env)

    def assert_nothing_admitted(self, host):
        opened = [line for line in host.stdout.splitlines() if line.startswith("opener ")]
        self.assertEqual(opened, [], "an admitted call reached the opener")

    def test_calls_raced_against_navigation_are_never_admitted(self):
        for path in ("scheme", "message"):
            for mode in ("local", "redirect", "frame", "remote", "reload", "history", "form"):
                with self.subTest(path=path, mode=mode):
                    self.site.clear_reports()
                    host = self.start_host("--external", f"{SITE_URL}/hostile/race.html?mode={mode}&rounds=50",
                                           bridge_script=SCHEME_FAILS if path == "message" else None)
                    report = self.site.wait_for_report("race", timeout=60)
                    self.assertGreaterEqual(report["rounds"], 50)
                    time.sleep(1)  # calls still in flight
                    host.stop()
                    self.assert_nothing_admitted(host)

    def test_answers_meant_for_a_local_page_never_reach_the_next_document(self):
        for path in ("scheme", "message"):
            with self.subTest(path=path):
                self.site.clear_reports()
                host = self.start_host("--app", "/index.html", script=HOST_SCRIPTS / "leave_with_calls.js",
                                       bridge_script=SCHEME_FAILS if path == "message" else None,
                                       LEAVE_TO=SITE_URL + "/hostile/landing.html")
                landed = self.site.wait_for_report("landed")
                self.assertEqual(landed["answers"], 0)
                self.assertEqual([w for w in landed["warnings"] if "callback" in w], [])
                host.stop()

    def test_no_page_script_obtains_the_invoke_key(self):
        # Positive control: a local page of the test host learns the key from
        # the test plug-in's echo, and the capture finds it and gets answers with it.
        host = self.start_host("--app", "/index.html", script=HOSTILE / "capture.js",
                               CAPTURE_REPORT_URL=SITE_URL + "/report")
        control = self.site.wait_for_report("capture", timeout=30)
        host.stop()
        self.assertEqual(len(control["answered"]), 1, control)

        runs = (("the client, scheme", lambda: self.start_client()),
                ("the test host, message path", lambda: self.start_host(
                    "--external", SITE_URL + "/hostile/capture.html", bridge_script=SCHEME_FAILS)))
        for name, start in runs:
            with self.subTest(name):
                self.site.clear_reports()
                self.site.start_page = "/hostile/capture.html"
                client = start()
                report = self.site.wait_for_report("capture", timeout=30)
                client.stop()
                self.assertGreater(report["hooked"], 40)
                self.assertGreater(report["seen"], 100, "the hooks saw the calls go by")
                self.assertEqual(report["answered"], [], f"{report['tried']} texts tried as keys")
                self.assertFalse(report["handlerReachable"])

    def test_frames_of_every_kind_get_no_way_in(self):
        # Frames of the top page's own origin (same-origin, srcdoc, about:blank)
        # can reach into it and call as the top page itself, which is the same
        # principal; in a remote page those calls are refused like its own.
        same_origin_kinds = {"same-origin", "srcdoc", "about:blank"}
        runs = (
            ("in a remote page", ["--external", f"{SITE_URL}/hostile/frames.html?cross={CROSS_ORIGIN_URL}"], None, {}),
            # In a local page every frame but the page's own content is foreign.
            ("in a local page", ["--app", "/index.html"], HOSTILE / "frames.js",
             {"FRAMES_KINDS": ["same-origin", "cross-origin", "data", "sandboxed"],
              "FRAME_CODE": (HOSTILE / "frame.js").read_text()}),
        )
        for name, where, script, values in runs:
            with self.subTest(name):
                self.site.clear_reports()
                host = self.start_host(*where, script=script, FRAMES_REPORT_URL=SITE_URL + "/report",
                                       FRAMES_SITE=SITE_URL, FRAMES_CROSS_ORIGIN=CROSS_ORIGIN_URL, **values)
                report = self.site.wait_for_report("frames", timeout=30)
                time.sleep(0.5)
                host.stop()
                self.assert_nothing_admitted(host)
                self.assertEqual(len(report["reports"]), report["frames"], report)
                top_page_calls = 0
                for found in report["reports"]:
                    self.assertEqual((found["ipc"], found["internals"], found["handler"], found["eventTaken"]),
                                     ("undefined", "undefined", False, False), found)
                    self.assertEqual(found["scheme"], "failed", found)
                    if script is None and found["kind"] in same_origin_kinds:
                        self.assertIs(found["parentEventTaken"], True, found)
                        top_page_calls += 1
                    else:
                        self.assertEqual(found["parentEventTaken"], "refused", found)
                self.assertEqual(report["answers"], top_page_calls, "only the top page's own calls were answered")

    def test_a_flood_of_wrong_keys_costs_little_and_stops_no_call(self):
        # AddressSanitizer keeps freed memory aside (256 MB by default), the
        # engine's too; a small quarantine lets the figure show what is released.
        sanitizer = os.environ.get("ASAN_OPTIONS")
        host = self.start_host("--app", "/index.html", script=HOST_SCRIPTS / "flood.js",
                               extra_env={"ASAN_OPTIONS": sanitizer + ":quarantine_size_mb=8"} if sanitizer else None)
        self.site.wait_for_report("flood-start", timeout=30)
        before = resident_kib(host.process.pid)
        report = self.site.wait_for_report("flood", timeout=60)
        after = resident_kib(host.process.pid)
        host.stop()
        self.assertEqual(len(report["during"]), 40, "every call of the page was answered")
        self.assertGreater(report["refused"], 20)
        self.assertGreater(report["texts"], 1000)
        refusals = [line for line in host.stderr.splitlines() if "wrong invoke key" in line]
        self.assertLessEqual(len(refusals), 10, "one line a second at most")
        self.assertLess(after - before, 64 * 1024, "refused bodies are released")
        print(f"\nflood: {report['refused']} wrong-key calls of 1 MB and {report['texts']} texts; "
              f"median latency {sorted(report['before'])[10]:.1f} ms before, "
              f"{sorted(report['during'])[20]:.1f} ms during; resident {before} -> {after} KiB")

    def test_hostile_bodies_are_refused_and_the_next_call_answered(self):
        for path in ("scheme", "message"):
            with self.subTest(path=path):
                self.site.clear_reports()
                host = self.start_host("--app", "/index.html", script=HOST_SCRIPTS / "hostile_bodies.js",
                                       bridge_script=SCHEME_FAILS if path == "message" else None)
                report = self.site.wait_for_report("hostile-bodies", timeout=90)
                self.assertEqual(host.process.poll(), None, "the host is still running")
                host.stop()
                for name, result in report["results"].items():
                    self.assertNotEqual(result["value"], "pending", name)
                for name in ("deep", "huge", "notJson"):
                    self.assertFalse(report["results"][name]["ok"], name)
                self.assertEqual(report["after"], {"after": True})
                self.assertEqual(report["answers"], 1, "requests of no sound shape are dropped")


if __name__ == "__main__":
    import unittest
    unittest.main()
