"""The page bridge in the real client, on the stand-in site: what pages see,
and that every command the site sends is refused."""

import json
import pathlib
import shutil
import tempfile
import time

from harness import SITE_URL, TEST_CERT, ClientTestCase, SiteServer, geometry

SOURCE_DIR = pathlib.Path(__file__).resolve().parent.parent.parent
SITE_DIR = SOURCE_DIR / "tests" / "site"


def catalogue_commands():
    """Every command the permission catalogue knows, as pages name them."""
    commands = []
    for group_file in sorted((SOURCE_DIR / "config" / "permissions").glob("*.json")):
        group = json.loads(group_file.read_text())
        commands += [f"plugin:{group['plugin']}|{command}" for command in group.get("commands", [])]
    return commands


class BridgeOnTheSiteTest(ClientTestCase):
    """The client loads the site's start page; each test makes that page lead
    to one of the bridge pages (tests/site/bridge/)."""

    @classmethod
    def setUpClass(cls):
        cls.root = pathlib.Path(tempfile.mkdtemp(prefix="lumora-site-"))
        for entry in SITE_DIR.iterdir():
            if entry.name != "index.html":
                (cls.root / entry.name).symlink_to(entry)
        super().setUpClass()
        cls.site.stop()
        cls.site = SiteServer(SITE_URL, TEST_CERT, root=cls.root).start()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        shutil.rmtree(cls.root, ignore_errors=True)

    def open_page(self, path):
        (self.root / "index.html").write_text(
            f"<!doctype html><meta charset='utf-8'><script>location.replace('{path}');</script>")
        return self.start_client()

    def test_pages_see_every_bridge_global_and_sub_frames_none(self):
        self.open_page("/bridge/globals.html")
        report = self.site.wait_for_report("globals")
        frame = self.site.wait_for_report("frame")

        self.assertEqual(report["href"], SITE_URL + "/bridge/globals.html")
        self.assertEqual(report["seenFirst"], {
            "ipc": "object", "isVinca": "boolean", "__VINCA_INTERNALS__": "object",
            "__internal_unstable_listeners_function_id__": "function",
            "__VINCA_EVENT_PLUGIN_INTERNALS__": "object", "__VINCA_IIFE__": "object", "__VINCA__": "object",
            "__VINCA_PLUGIN_OPENER__": "object"})
        self.assertIs(report["isVinca"], True)
        self.assertEqual({name: stayed for name, stayed in report["readOnly"].items() if not stayed}, {},
                         "every read-only global and member keeps its value")
        self.assertEqual(report["internalMembers"], sorted([
            "plugins", "postMessage", "metadata", "__VINCA_PATTERN__", "ipc", "convertFileSrc", "transformCallback",
            "unregisterCallback", "runCallback", "callbacks", "invoke"]))
        self.assertEqual(report["enumerableInternals"], ["plugins"], "members are added without being enumerable")
        self.assertEqual(report["metadata"], {"currentWindow": {"label": "main"}, "currentWebview": {"label": "main"}})
        self.assertEqual(report["path"], {"sep": "/", "delimiter": ":"})
        self.assertEqual(report["pattern"], {"value": "brownfield", "frozen": True})
        self.assertTrue(report["ipcFrozen"])
        self.assertTrue(report["callbacksIsMap"])
        self.assertEqual(report["convertFileSrc"], ["asset://localhost/%2Fa%20b%2Fc%3F.png",
                                                    "ipc://localhost/plugin%3Ax%7Cy"])
        self.assertTrue(report["sameBridge"])
        self.assertEqual(report["namespaces"], sorted([
            "app", "core", "dpi", "event", "image", "menu", "mocks", "opener", "path", "tray", "webview",
            "webviewWindow", "window"]))
        self.assertEqual(report["core"], sorted([
            "Channel", "PluginListener", "Resource", "SERIALIZE_TO_IPC_FN", "addPluginListener", "checkPermissions",
            "convertFileSrc", "invoke", "isVinca", "requestPermissions", "transformCallback"]))
        self.assertEqual(report["opener"], ["openPath", "openUrl", "revealItemInDir"])
        self.assertEqual(report["serializeKey"], "__VINCA_TO_IPC_KEY__")
        self.assertTrue(report["coreIsVinca"])
        self.assertTrue(report["printReplaced"])
        self.assertEqual(report["unregisterListener"], "function")
        read_only = {"writable": False, "configurable": False, "enumerable": False}
        self.assertEqual(report["descriptors"]["isVinca"], read_only)
        self.assertEqual(report["descriptors"]["__VINCA_INTERNALS__"], read_only)
        self.assertEqual(report["descriptors"]["invoke"], read_only)
        self.assertEqual(report["descriptors"]["opener"], dict(read_only, enumerable=True))

        self.assertEqual(set(frame["types"].values()), {"undefined"}, frame["types"])
        self.assertTrue(frame["nativePrint"], "the frame's print is the engine's own")

    def test_every_command_from_the_site_is_refused(self):
        commands = catalogue_commands() + ["plugin:nothing|at_all", "plugin:opener", "greet"]
        self.assertEqual(len(commands), 171)
        (self.root / "commands.json").write_text(json.dumps(commands))
        client = self.open_page("/bridge/refusals.html")
        report = self.site.wait_for_report("refusals")

        for command in commands:
            self.assertEqual(report["commands"][command],
                             {"settled": "rejected", "value": f"Command {command} not allowed by ACL"}, command)
        for name, command in (("openUrl", "plugin:opener|open_url"), ("openPath", "plugin:opener|open_path"),
                              ("revealItemInDir", "plugin:opener|reveal_item_in_dir"),
                              ("invokeWithoutArgs", "plugin:opener|open_url"), ("print", "plugin:webview|print")):
            self.assertEqual(report[name], {"settled": "rejected", "value": f"Command {command} not allowed by ACL"})
        self.assertTrue(report["printIsPromise"])
        self.assertEqual(report["warnings"], [], "every call went by the ipc scheme")
        for method in ("get", "put"):
            self.assertEqual(report[method], {"status": 405, "text": "only POST and OPTIONS are allowed",
                                              "outcome": None}, method)

        time.sleep(1)
        self.assertEqual(len(client.windows()), 1, "print opened nothing")
        self.assertNotIn("vinca", client.stderr)

    def test_a_page_policy_that_blocks_the_scheme_binds_the_page_not_the_bridge(self):
        self.open_page("/bridge/csp.html")
        report = self.site.wait_for_report("csp")

        refused = "Command plugin:opener|open_url not allowed by ACL"
        self.assertEqual(report["results"], [refused] * 3, "each call still completes")
        self.assertEqual(report["warnings"], [], "the bridge's own world sends on the scheme")
        self.assertEqual(report["snapshots"], [{"warnings": 0, "violations": 0}] * 2 + [{"warnings": 0, "violations": 1}])
        self.assertEqual(report["violations"], ["ipc://localhost/direct"], "the page's own request is blocked")

    def test_links_and_pop_ups_from_the_site_are_refused_and_open_nothing(self):
        client = self.open_page("/bridge/link.html")
        ready = self.site.wait_for_report("link-ready")
        window = client.main_window()
        x, y, _, _ = geometry(self.display, window)
        refused_text = "Command plugin:opener|open_url not allowed by ACL"

        # The payment cashier through window.open: the site gets its stub, the opener a refusal.
        self.assertTrue(ready["cashierStub"])
        cashier = self.site.wait_for_report("link-refused", where=lambda r: r["url"].endswith("/pay"))
        self.assertEqual(cashier["error"], refused_text)

        # A foreign link, taken over by the lock script.
        self.display.run("xdotool", "mousemove", str(x + int(ready["foreign"]["x"])),
                         str(y + int(ready["foreign"]["y"])), "click", "1", check=True)
        refused = self.site.wait_for_report("link-refused", where=lambda r: r["url"].endswith("/elsewhere"))
        self.assertEqual(refused["url"], "https://127.0.0.2:9/elsewhere")
        self.assertEqual(refused["error"], refused_text)
        self.assertEqual(refused["href"], SITE_URL + "/bridge/link.html", "the window stays on the site")

        # A link of the site aimed at a new window, taken over by the opener's click script.
        self.display.run("xdotool", "mousemove", str(x + int(ready["sameBlank"]["x"])),
                         str(y + int(ready["sameBlank"]["y"])), "click", "1", check=True)
        same_blank = self.site.wait_for_report("same-blank")
        self.assertTrue(same_blank["prevented"], "taken over")
        self.assertEqual(same_blank["marker"], refused_text)
        self.assertEqual(same_blank["rejections"], [], "the refusal stays out of the site's error reporting")
        self.assertEqual(same_blank["href"], SITE_URL + "/bridge/link.html")

        self.assertEqual(self.site.reports("link-opened"), [])
        self.assertEqual(client.windows(), [window], "no other window opened")
        self.assertNotIn("/bridge/link.html?new-window", self.site.requested())


if __name__ == "__main__":
    import unittest
    unittest.main()
