"""The framework's core commands from a local page of window "main" in the
test host: app, path, event, resources and channels through the page API,
and what a page made is released when the page is replaced."""

import json
import os
import pathlib
import tempfile
import unittest

from harness import SITE_URL, TEST_CERT, ClientTestCase

HOST_SCRIPTS = pathlib.Path(__file__).resolve().parent.parent / "host" / "scripts"
IDENTIFIER = os.environ["LUMORA_IDENTIFIER"]


class CoreCommandsTest(ClientTestCase):

    def start_host(self, script):
        page_script = pathlib.Path(tempfile.mkdtemp(prefix="vinca-script-")) / script
        page_script.write_text(f"var REPORT_URL = {json.dumps(SITE_URL + '/report')};\n"
                               + (HOST_SCRIPTS / "report.js").read_text()
                               + (HOST_SCRIPTS / script).read_text())
        return self.start_client("vinca_test_host", args=[
            "--label", "main", "--app", "/index.html", "--script", str(page_script),
            "--trust", "127.0.0.1", TEST_CERT])

    def test_the_page_api_reaches_the_core_plugins(self):
        host = self.start_host("core_api.js")
        results = self.site.wait_for_report("core-api", timeout=120)["results"]
        home = str(host.home)

        def ok(name):
            self.assertTrue(results[name]["ok"], (name, results[name]))
            return results[name]["value"]

        def refused(name, pattern):
            self.assertFalse(results[name]["ok"], (name, results[name]))
            self.assertRegex(results[name]["value"], pattern, name)

        with self.subTest("namespaces"):
            self.assertEqual(results["namespaces"], sorted([
                "app", "core", "dpi", "event", "image", "menu", "mocks", "opener", "path", "tray", "webview",
                "webviewWindow", "window"]))
            self.assertEqual(results["frozen"], [])
            self.assertEqual(results["members"]["event"], ["VincaEvent", "emit", "emitTo", "listen", "once"])
            self.assertEqual(results["members"]["dpi"], [
                "LogicalPosition", "LogicalSize", "PhysicalPosition", "PhysicalSize", "Position", "Size"])
            self.assertEqual(results["members"]["mocks"],
                             ["clearMocks", "mockConvertFileSrc", "mockIPC", "mockWindows"])
            self.assertEqual(len(results["members"]["path"]), 34)
            self.assertEqual(len(results["members"]["app"]), 16)

        with self.subTest("app"):
            self.assertEqual(ok("name"), "Lumora")
            self.assertEqual(ok("version"), "1.0.0")
            self.assertEqual(ok("identifier"), IDENTIFIER)
            self.assertRegex(ok("vincaVersion"), r"^\d+\.\d+\.\d+$")
            self.assertIsNone(ok("bundleType"), "a build tree is no bundle")
            self.assertIs(ok("multipleWindows"), True)
            refused("exit", r"^Command plugin:app\|exit not allowed by ACL$")
            self.assertEqual(ok("stateWithListener")["resources"], 1, "the listener lives in the page's table")
            self.assertIsNone(ok("unregister"))
            refused("unregisterAgain", r"^no listener for the event \"back-button\" on channel \d+$")
            refused("registerNoChannel", r"^invalid args `handler` for command `register_listener`: expected a channel")

        with self.subTest("path"):
            self.assertEqual(ok("home"), home)
            self.assertEqual(ok("appData"), f"{home}/.local/share/{IDENTIFIER}")
            self.assertEqual(ok("resolveDirectoryWithPath"), f"{home}/b")
            refused("unknownDirectory", r"^unknown base directory 99$")
            refused("fractionalDirectory", r"^invalid args `directory` for command `resolve_directory`: ")
            self.assertEqual(ok("join"), "a/c")
            refused("joinWrongType", r"^invalid args `paths` for command `join`: ")
            self.assertEqual(ok("normalize"), "/a/c/")
            self.assertEqual(ok("resolve"), "/x/z")
            self.assertEqual(ok("dirname"), "/a/b")
            self.assertEqual(ok("basename"), "c")
            self.assertEqual(ok("extname"), ".gz")
            self.assertIs(ok("isAbsolute"), False)
            refused("missingPath", r"^invalid args `path` for command `dirname`: command dirname missing required key path$")
            self.assertEqual(results["separators"], ["/", ":"])

        with self.subTest("resources"):
            refused("closeUnknown", r"^no resource with id 4294967295 in this webview$")
            refused("closeNegative", r"^invalid args `rid` for command `close`: ")

        with self.subTest("events"):
            for name in ("emit", "emitToMain", "emitToOther", "emitToApp", "emitAfterUnlisten"):
                ok(name)
            heard = results["heard"]
            self.assertEqual(heard["any"], [{"n": 1}, 2, 3, 4], "a global listener hears every target")
            self.assertEqual(heard["main"], [{"n": 1}, 2, 5], "a label hears its own label and global events")
            self.assertEqual(heard["other"], [{"n": 1}, 3, 5], "only the removed listener stopped")
            self.assertEqual(heard["once"], [{"n": 1}], "once hears one event")
            self.assertEqual([e["payload"] for e in results["raised"]], [{"width": 1, "height": 2}, None],
                             "a framework event reaches global listeners, from every window")
            self.assertEqual(results["raisedForMain"], [{"width": 1, "height": 2}], "and a window's from its own")
            self.assertEqual(results["raised"][0]["event"], "vinca://resize")
            refused("badName", r"^Event name must include only alphanumeric characters")
            refused("listenBadTarget", r"^unknown event target kind \"Elsewhere\"$")
            refused("listenHandlerText", r"^invalid args `handler` for command `listen`: ")

        with self.subTest("channels"):
            ok("send")
            self.assertEqual(results["channel"], [
                1, {"largeLength": 100000}, "three", {"bytes": 300000, "sample": [250, 0, 1]}],
                "in order, the large ones fetched")
            refused("fetchUnknown", r"^no channel data with id 12345$")

        with self.subTest("dpi and mocks"):
            self.assertEqual(results["dpi"]["physical"], {"width": 200, "height": 100})
            self.assertEqual(results["dpi"]["size"], {"Logical": {"width": 100, "height": 50}})
            self.assertEqual(results["dpi"]["position"], {"Physical": {"x": 3, "y": 4}})
            self.assertEqual(results["dpi"]["back"], {"x": 15, "y": 20})
            self.assertEqual(results["mocked"], [{"mocked": "plugin:app|name", "args": {"a": 1}},
                                                 "http://asset.localhost/%2Fa%20b"])
            self.assertEqual(results["unmocked"], ["Lumora", "asset://localhost/%2Fa%20b"])

        state = ok("stateAtEnd")
        self.assertEqual(state["resources"], 0)

    def test_a_replaced_page_leaves_nothing_behind(self):
        self.start_host("reload_release.js")
        before = self.site.wait_for_report("before-reload")["state"]
        self.assertEqual(before, {"resources": 2, "listeners": 2})
        after = self.site.wait_for_report("after-reload", timeout=60)
        self.assertEqual(after["state"], {"resources": 0, "listeners": 1}, "only the new page's listener")
        self.assertEqual(after["heard"], ["after"])


if __name__ == "__main__":
    unittest.main()
