"""The bridge through the vinca library itself, in the test host: local
pages, other window labels, the page API's wire and the message path."""

import json
import pathlib
import re
import shutil
import tempfile
import time
import unittest

from harness import SITE_URL, TEST_CERT, ClientTestCase

HOST_SCRIPTS = pathlib.Path(__file__).resolve().parent.parent / "host" / "scripts"


class VincaBridgeTest(ClientTestCase):

    def host_script(self, script):
        """One of the host scripts, with what it needs to report ahead of it."""
        page_script = pathlib.Path(tempfile.mkdtemp(prefix="vinca-script-")) / script
        page_script.write_text(f"var REPORT_URL = {json.dumps(SITE_URL + '/report')};\n"
                               + (HOST_SCRIPTS / "report.js").read_text()
                               + (HOST_SCRIPTS / script).read_text())
        return page_script

    def start_host(self, script, label="main", extra=()):
        """The test host on its local start page, with one of the host scripts."""
        return self.start_client("vinca_test_host", args=[
            "--label", label, "--app", "/index.html", "--script", str(self.host_script(script)),
            "--trust", "127.0.0.1", TEST_CERT, *extra])

    def test_local_pages_of_window_main_are_admitted(self):
        self.start_host("admission.js")
        results = self.site.wait_for_report("admission")["results"]

        def refused(command):
            return {"ok": False, "value": f"Command {command} not allowed by ACL"}

        echo = results["echoWithoutArgs"]
        self.assertTrue(echo["ok"], echo)
        self.assertEqual(echo["value"]["json"], {}, "invoke without arguments sends {}")
        self.assertEqual(echo["value"]["headers"]["content-type"], "application/json")
        self.assertEqual(echo["value"]["headers"]["origin"], "vinca://localhost")
        self.assertRegex(echo["value"]["headers"]["vinca-callback"], r"^\d+$")
        self.assertEqual(results["echoHeaders"]["value"]["headers"]["x-test"], "yes")
        self.assertEqual(results["echoHeadersObject"]["value"]["headers"]["x-other"], "also")
        self.assertEqual(results["echoHeadersObject"]["value"]["json"], None)
        # The bridge's own headers replace the page's of the same name, whatever its case.
        own_win = results["echoOwnHeadersWin"]
        self.assertTrue(own_win["ok"], own_win)
        self.assertEqual(own_win["value"]["json"], {"own": True})
        self.assertEqual(own_win["value"]["headers"]["content-type"], "application/json")
        self.assertRegex(own_win["value"]["headers"]["vinca-callback"], r"^\d+$")
        self.assertEqual(own_win["value"]["headers"]["x-kept"], "kept")
        for name, expected in (("echoUint8Array", [1, 2, 3]), ("echoArrayBuffer", [4, 5]), ("echoDataView", [6]),
                               ("echoArray", [7, 8, 255])):
            self.assertEqual(results[name]["value"]["bytes"], expected, name)
            self.assertEqual(results[name]["value"]["headers"]["content-type"], "application/octet-stream", name)
        self.assertEqual(results["echoSerialized"]["value"]["json"], {
            "map": {"a": 1}, "bytes": [9], "buffer": [10], "hooked": "serialized by its hook",
            "text": "quote ' and \" and \\ and \u2028"})
        self.assertEqual(results["bytes"], {"ok": True, "value": {"isArrayBuffer": True, "bytes": [0, 1, 2, 255]}})

        # Admitted, but no plug-in in the host handles it.
        self.assertEqual(results["openUrl"], {"ok": False, "value": "Command open_url not found"})
        self.assertEqual(results["devtools"], {"ok": False, "value": "Command internal_toggle_devtools not found"})
        self.assertEqual(results["bare"], {"ok": False, "value": "Command greet not found"})
        # Not granted: refused before any handler is looked for.
        self.assertEqual(results["openPath"], refused("plugin:opener|open_path"))
        self.assertEqual(results["windowClose"], refused("plugin:window|close"))
        self.assertEqual(results["unknownPlugin"], refused("plugin:nothing|at_all"))
        self.assertEqual(results["print"], refused("plugin:webview|print"))

    def test_other_window_labels_are_refused(self):
        for label in ("main2", "Main", "xmain"):
            with self.subTest(label=label):
                self.site.clear_reports()
                host = self.start_host("admission.js", label=label)
                report = self.site.wait_for_report("admission")
                self.assertEqual(report["label"], label)
                for name in ("echoWithoutArgs", "openUrl", "windowClose"):
                    self.assertFalse(report["results"][name]["ok"])
                    self.assertRegex(report["results"][name]["value"], r"^Command plugin:\S+ not allowed by ACL$")
                self.assertEqual(report["results"]["bare"], {"ok": False, "value": "Command greet not found"})
                host.stop()

    def test_a_wrong_invoke_key_gets_the_same_empty_failure_whatever_else_it_sends(self):
        host = self.start_host("wrong_key.js")
        results = self.site.wait_for_report("wrong-key")["results"]
        self.assertEqual(len(set(results)), 1, results)
        self.assertTrue(results[0].startswith("failed: "), results)
        host.stop()
        self.assertEqual(host.stderr.count("vinca: refused an IPC call with a wrong invoke key"), 1, host.stderr)

    def test_the_opener_api_sends_only_the_arguments_it_was_given(self):
        host = self.start_host("opener.js", extra=["--recording-opener"])
        report = self.site.wait_for_report("opener")
        self.assertEqual(report["openUrl"], {"ok": True, "value": "(undefined)"}, "resolves with nothing")
        self.assertEqual(report["bare"], {"ok": True, "value": None})
        self.assertEqual(report["reveal"], {"ok": True, "value": None})
        self.assertEqual(report["openPath"], {"ok": False,
                                              "value": "Command plugin:opener|open_path not allowed by ACL"})
        lines = [json.loads(line.split(" ", 2)[2]) for line in host.stdout.splitlines() if line.startswith("opener ")]
        self.assertEqual(lines, [
            {"json": {"url": "https://127.0.0.2:9/one"}},
            {"json": {}},
            {"json": {"paths": ["/tmp/one"]}},
        ], "open_path is not granted and never reaches the plug-in")

    def test_the_opener_launches_admitted_addresses_and_reports_the_launcher(self):
        launcher = pathlib.Path(__file__).resolve().parent.parent / "system" / "recording_launcher.sh"
        for exit_code in (0, 1):
            with self.subTest(exit_code=exit_code):
                self.site.clear_reports()
                records = pathlib.Path(tempfile.mkdtemp(prefix="opener-records-"))
                self.addCleanup(shutil.rmtree, records, ignore_errors=True)
                host = self.start_client("vinca_test_host", args=[
                    "--label", "main", "--app", "/index.html", "--script", str(self.host_script("opener_launch.js")),
                    "--trust", "127.0.0.1", TEST_CERT, "--opener-launcher", str(launcher)],
                    extra_env={"OPENER_RECORD_DIR": str(records), "OPENER_EXIT_CODE": str(exit_code)})
                results = self.site.wait_for_report("opener-launch")["results"]
                host.stop()

                address = "https://127.0.0.2:9/launch?a=1&b=%20"
                launched = [p.read_bytes().split(b"\0")[:-1] for p in records.glob("*.args")]
                self.assertEqual(launched, [[str(launcher).encode(), address.encode()]],
                                 "one launch, the address exactly as sent, nothing else")
                expected = ({"ok": True, "value": "(undefined)"} if exit_code == 0 else
                            {"ok": False, "value": f'Launcher "{launcher}" "{address}" failed with exit status 1'})
                self.assertEqual(results["https"], expected)
                self.assertEqual(results["ftp"], {"ok": False, "value": "Not allowed to open url ftp://127.0.0.2/file"})
                self.assertEqual(results["capitals"], {"ok": False, "value": "Not allowed to open url HTTPS://127.0.0.2:9/"})
                self.assertEqual(results["named"],
                                 {"ok": False, "value": "Not allowed to open url https://127.0.0.2:9/ with firefox"})
                self.assertRegex(results["missing"]["value"], r"^invalid args `url` for command `open_url`: ")
                self.assertRegex(results["mistyped"]["value"], r"^invalid args `url` for command `open_url`: ")

    def test_native_events_reach_only_registered_listeners(self):
        self.start_host("events.js")
        report = self.site.wait_for_report("events")
        self.assertNotIn("error", report)
        self.assertEqual(report["received"], [
            {"event": "ready", "payload": {"n": 0, "text": "it's \"quoted\""}, "id": 7}])
        self.assertEqual(report["counts"], [1, 1, 1, 1], "unheard events, unregistered and removed listeners")
        self.assertEqual(report["table"], {"ready": {"7": {"handlerId": report["table"]["ready"]["7"]["handlerId"]}},
                                           "later": {}})

    def test_drag_regions_take_the_presses_they_cover(self):
        self.start_host("drag_regions.js")
        report = self.site.wait_for_report("drag-regions")
        self.assertEqual(report["results"], {
            "bar": True, "title": False, "button": False,
            "deep": True, "deep-child": True, "deep-link": False,
            "off": False, "off-child": False,
            "role": False, "editable": False, "tabbable": False, "untabbable": True,
            "plain": False})
        self.assertFalse(report["rightButton"])
        self.assertFalse(report["doubleClick"], "a double click toggles the maximised state instead")

    def test_touchpad_pinches_do_not_zoom_the_page(self):
        self.start_host("pinch.js", extra=["--pinch"])
        report = self.site.wait_for_report("pinch")
        self.assertEqual((report["largestScale"], report["scale"]), (1, 1), "the engine's pinch zoom never ran")
        self.assertTrue(report["unchanged"], "the zoom level stayed at 1.0")

    def test_the_message_path_carries_calls_and_late_answers_only_warn(self):
        self.start_host("message_path.js", extra=["--bridge-script", str(HOST_SCRIPTS / "scheme_fails.js")])
        first = self.site.wait_for_report("message-path")
        self.assertTrue(first["largeRoundTrip"], "a large answer comes back exactly")
        self.assertEqual(first["bytes"], {"ok": True, "value": [0, 1, 2, 255]})
        self.assertEqual(first["sentBytes"]["value"]["json"], [5, 6, 7], "raw bytes go as a list of their values")
        self.assertEqual(first["sentBytes"]["value"]["headers"], {"x-kept": "yes"})
        self.assertEqual(first["refused"], {"ok": False, "value": "Command plugin:nothing|at_all not allowed by ACL"})
        self.assertEqual(first["unreadable"], {"ok": False, "value": "the message's head is not valid JSON"},
                         "a call the native side cannot read still settles")
        self.assertEqual(first["second"]["value"]["json"], {"second": True})
        self.assertGreaterEqual(len(first["warnings"]), 1)
        for warning in first["warnings"]:
            self.assertTrue(warning.startswith(
                "IPC custom protocol failed, Vinca will now use the postMessage interface instead"), warning)

        after = self.site.wait_for_report("after-reload")
        self.assertEqual(len(after["warnings"]), 1, after["warnings"])
        self.assertRegex(after["warnings"][0],
                         r"^vinca: no callback with id \d+ \(the page was reloaded while a call was pending\)$")

    def test_calls_made_while_a_call_or_an_answer_crosses_get_their_own_answers(self):
        self.start_host("nested_calls.js")
        report = self.site.wait_for_report("nested-calls")
        during_request = report["duringRequest"]
        self.assertEqual(during_request["outer"]["value"]["json"], {"outer": "request"})
        self.assertEqual(during_request["inner"]["value"]["json"], {"nested": "request"})
        during_answer = report["duringAnswer"]
        self.assertEqual(during_answer["outer"]["json"], {"outer": "answer"})
        self.assertFalse(during_answer["inner"]["ok"])
        self.assertTrue(during_answer["inner"]["value"].startswith("URIError"), during_answer["inner"])
        self.assertEqual(report["inTurn"], [[1], {"n": 1}, [2, 2], {"n": 2}, [3, 3, 3], {"n": 3}, True, {"n": 4}])

    def test_a_late_answer_on_the_scheme_after_a_reload_goes_nowhere(self):
        host = self.start_host("late_scheme.js")
        report = self.site.wait_for_report("late-scheme")
        self.assertEqual(report["echo"]["value"]["json"], {"after": "reload"})
        host.stop()
        self.assertNotRegex(host.stderr, r"CRITICAL|vinca:")


if __name__ == "__main__":
    unittest.main()
