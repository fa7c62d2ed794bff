"""Tray icons from a local page of window "main" in the test host, seen as a
desktop panel sees them: a stand-in StatusNotifierWatcher on a private session
bus takes the item's registration and reads its properties, its icon file and
its menu over D-Bus, and scrolls and middle-clicks on it as a panel does."""

import json
import os
import pathlib
import shutil
import subprocess
import tempfile
import unittest

from harness import SITE_URL, TEST_CERT, BusClientTestCase, wait_until

HERE = pathlib.Path(__file__).resolve().parent
HOST_SCRIPTS = HERE.parent / "host" / "scripts"
IMAGES = HERE.parent / "unit" / "images"


class Panel:
    """The stand-in watcher (tray_panel.py), asked one request at a time."""

    def __init__(self, bus):
        env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=bus.address)
        self.process = subprocess.Popen(["/usr/bin/python3", str(HERE / "tray_panel.py")], env=env, text=True,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        if json.loads(self.process.stdout.readline()) != {"ready": True}:
            raise RuntimeError("the stand-in panel did not start")

    def ask(self, **request):
        self.process.stdin.write(json.dumps(request) + "\n")
        self.process.stdin.flush()
        return json.loads(self.process.stdout.readline())

    def stop(self):
        self.process.stdin.close()
        self.process.wait(10)
        self.process.stdout.close()


class TrayTest(BusClientTestCase):

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        try:
            cls.panel = Panel(cls.bus)
        except Exception:
            super().tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.panel.stop()
        super().tearDownClass()

    def start_host(self):
        files = pathlib.Path(tempfile.mkdtemp(prefix="vinca-tray-"))
        self.addCleanup(shutil.rmtree, files, ignore_errors=True)
        png = (IMAGES / "rgba.png").read_bytes()
        page_script = files / "tray_api.js"
        page_script.write_text(f"var REPORT_URL = {json.dumps(SITE_URL + '/report')};\n"
                               f"var PNG_BYTES = {json.dumps(list(png))};\n"
                               + (HOST_SCRIPTS / "report.js").read_text()
                               + (HOST_SCRIPTS / "tray_api.js").read_text())
        return self.start_client("vinca_test_host", extra_env=self.bus.client_env(), args=[
            "--label", "main", "--app", "/index.html", "--script", str(page_script),
            "--trust", "127.0.0.1", TEST_CERT])

    def test_a_tray_icon_as_the_panel_sees_it(self):
        client = self.start_host()
        made = self.site.wait_for_report("tray-made", timeout=120)
        with self.subTest("page API"):
            self.assertEqual(made["members"], ["TrayIcon"])
            self.assertEqual(made["id"], "lumora-status")
            self.assertTrue(made["sameRid"])
            self.assertEqual(made["untitled"], {"ok": True, "value": "tray-1"})
            self.assertEqual(made["duplicate"]["ok"], False)
            self.assertIn('a tray icon with id "lumora-status" already exists', made["duplicate"]["value"])

        items = wait_until(lambda: [i for i in self.panel.ask(op="items") if i[1].endswith("lumora_2dstatus")],
                           timeout=30, message="the item's registration")
        item = items[0]

        def prop(name):
            return self.panel.ask(op="get", item=item, property=name)

        def menu_labels():
            labels = self.panel.ask(op="menu", item=item)
            return [label for label in labels if label] if isinstance(labels, list) else None

        with self.subTest("registered item"):
            self.assertEqual(prop("Title"), "Lumora Tray")
            self.assertEqual(prop("Status"), "Active")
            self.assertEqual(prop("XAyatanaLabel"), "Lumora Tray")
            icon = pathlib.Path(prop("IconThemePath")) / (prop("IconName") + ".png")
            self.assertTrue(str(icon).startswith(str(client.home / "runtime")), icon)
            self.assertEqual(icon.stat().st_mode & 0o777, 0o600)
            self.assertEqual(icon.parent.stat().st_mode & 0o777, 0o700)
            header = icon.read_bytes()[:24]
            self.assertEqual(header[:8], b"\x89PNG\r\n\x1a\n")
            self.assertEqual((int.from_bytes(header[16:20], "big"), int.from_bytes(header[20:24], "big")), (2, 1))
            labels = wait_until(menu_labels, message="the exported menu")
            self.assertEqual(labels, ["Open Lumora", "Quit"])

        self.assertIsNone(self.panel.ask(op="call", item=item, method="Scroll", signature="(is)",
                                         args=[3, "vertical"]))
        self.assertIsNone(self.panel.ask(op="call", item=item, method="SecondaryActivate", signature="(ii)",
                                         args=[40, 50]))
        # Ayatana's own panels send the middle click without a position.
        self.assertIsNone(self.panel.ask(op="call", item=item, method="XAyatanaSecondaryActivate", signature="(u)",
                                         args=[0]))
        events = self.site.wait_for_report("tray-events", timeout=60)["events"]
        with self.subTest("events on the channel"):
            self.assertEqual(events[0], {"type": "Scroll", "id": "lumora-status", "delta": 3, "direction": "Down"})
            self.assertEqual(events[1], {"type": "Click", "id": "lumora-status", "button": "Middle",
                                         "buttonState": "Up", "position": {"x": 40, "y": 50}})
            self.assertEqual((events[2]["type"], events[2]["button"]), ("Click", "Middle"))
            self.assertEqual(sorted(events[2]["position"]), ["x", "y"], "the pointer's position")

        client.main_window()
        client.key("g")
        steps = self.site.wait_for_report("tray-changed", timeout=60)["steps"]
        with self.subTest("hidden and renamed"):
            self.assertEqual(steps["hidden"], {"ok": True, "value": None})
            self.assertEqual(steps["flags"], [{"ok": True, "value": None}] * 2)
            self.assertEqual(steps["noMenu"], {"ok": True, "value": None})
            wait_until(lambda: prop("Status") == "Passive", timeout=30, message="the item passive")
            self.assertEqual(prop("Title"), "Renamed")
            wait_until(lambda: menu_labels() == [], message="the menu taken away")

        client.key("g")
        reloaded = self.site.wait_for_report("tray-reloaded", timeout=60)
        with self.subTest("a reload leaves nothing on the panel"):
            self.assertEqual(reloaded["found"], {"ok": True, "value": None})
            # The panel sees the item's object, or the client's whole connection, go.
            wait_until(lambda: isinstance(prop("Title"), dict), timeout=30, message="the item gone")
            self.assertFalse(icon.parent.exists(), "its icon files are removed")


if __name__ == "__main__":
    unittest.main()
