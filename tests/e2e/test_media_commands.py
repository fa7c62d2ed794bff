"""Images and menus from a local page of window "main" in the test host:
the image and menu namespaces of the page API against the real plug-ins, a
built menu shown as the window's menu (read from the accessibility tree),
activated, and changed while it is shown."""

import json
import os
import pathlib
import tempfile
import unittest

from harness import SITE_URL, TEST_CERT, BusClientTestCase, wait_until

HOST_SCRIPTS = pathlib.Path(__file__).resolve().parent.parent / "host" / "scripts"
IMAGES = pathlib.Path(__file__).resolve().parent.parent / "unit" / "images"
DEFAULT_MENUS = ["Lumora", "File", "Edit", "View", "Window", "Help"]


class MediaCommandsTest(BusClientTestCase):

    def start_host(self, script):
        files = pathlib.Path(tempfile.mkdtemp(prefix="vinca-media-"))
        (files / "text.png").write_text("not a picture")
        os.mkfifo(files / "fifo.png")
        png = (IMAGES / "rgba.png").read_bytes()
        (files / "picture.png").write_bytes(png)
        page_script = files / script
        page_script.write_text(f"var REPORT_URL = {json.dumps(SITE_URL + '/report')};\n"
                               f"var PNG_BYTES = {json.dumps(list(png))};\n"
                               f"var PNG_PATH = {json.dumps(str(files / 'picture.png'))};\n"
                               f"var TEXT_PATH = {json.dumps(str(files / 'text.png'))};\n"
                               f"var FIFO_PATH = {json.dumps(str(files / 'fifo.png'))};\n"
                               + (HOST_SCRIPTS / "report.js").read_text()
                               + (HOST_SCRIPTS / script).read_text())
        return self.start_client("vinca_test_host", extra_env=self.bus.client_env(), args=[
            "--label", "main", "--app", "/index.html", "--script", str(page_script),
            "--trust", "127.0.0.1", TEST_CERT])

    def menu_bar(self, client):
        return self.bus.accessible(self.display, "menu-bar", client.process.pid)

    def test_images_and_menus_through_the_page_api(self):
        client = self.start_host("media_api.js")
        results = self.site.wait_for_report("media-api", timeout=120)["results"]

        def ok(name):
            self.assertTrue(results[name]["ok"], (name, results[name]))
            return results[name]["value"]

        with self.subTest("namespaces"):
            self.assertEqual(results["members"]["image"], ["Image", "transformImage"])
            self.assertEqual(results["members"]["menu"], [
                "CheckMenuItem", "IconMenuItem", "Menu", "MenuItem", "NativeIcon", "PredefinedMenuItem", "Submenu",
                "itemFromKind"])

        with self.subTest("images"):
            self.assertEqual(ok("madeSize"), {"width": 2, "height": 1})
            self.assertEqual(results["madeRgba"], [255, 0, 0, 255, 0, 0, 255, 128])
            self.assertEqual(ok("decodedSize"), {"width": 2, "height": 1})
            self.assertEqual(results["decodedRgba"], [255, 0, 0, 255, 0, 255, 0, 128])
            self.assertEqual(ok("fileSize"), {"width": 2, "height": 1})
            self.assertEqual(results["transformed"][1:], ["/a.png", [1, 2], None])
            self.assertIsInstance(results["transformed"][0], int)

        with self.subTest("bad input"):
            expected = {
                "widthText": r"^invalid args `width` for command `new`: .*type must be number",
                "widthFraction": r"^invalid args `width` for command `new`: number 1.5 is not a whole number",
                "shortRgba": r"^invalid args `rgba` for command `new`: image of 1x1 needs 4 bytes of RGBA, got 3$",
                "byteTooLarge": r"^invalid args `rgba` for command `new`: expected byte values from 0 to 255, got 300$",
                "hugeSize": r"^invalid args `width` for command `new`: image size 100000x100000 exceeds the limit",
                "emptySize": r"^invalid args `width` for command `new`: image size 0x1 is empty$",
                "corruptPng": r"^invalid args `bytes` for command `from_bytes`: corrupt image",
                "notAnImage": r"^invalid args `bytes` for command `from_bytes`: unsupported image format",
                "bytesAsText": r"^invalid args `bytes` for command `from_bytes`: expected a list of byte values",
                "textFile": r"text\.png: unsupported image format",
                "fifo": r"^cannot read .*fifo\.png: not a regular file$",
                "missingFile": r"^cannot read /nonexistent/picture\.png: No such file or directory$",
                "unknownRid": r"^invalid args `rid` for command `size`: no image with rid 999999$",
                "negativeRid": r"^invalid args `rid` for command `rgba`: number -1 is not a whole number",
                "menuRidAsImage": r"^invalid args `rid` for command `size`: no image with rid \d+$",
                "menuUnknownKind": r"^invalid args `kind` for command `new`: unknown menu kind \"Window\"$",
                "menuBadOption": r"^invalid args `options` for command `new`: option \"text\" must be a string, got 5$",
                "menuBadShortcut": r"^invalid args `options` for command `new`: unknown modifier in shortcut",
                "menuUnknownPredefined": r"^invalid args `options` for command `new`: unknown standard item \"Teleport\"$",
                "menuWrongKind": r"^invalid args `rid` for command `text`: rid \d+ is a MenuItem, not a Check$",
                "menuUnknownRid": r"^invalid args `rid` for command `items`: no menu object with rid 424242$",
                "menuImageRid": r"^invalid args `rid` for command `items`: no menu object with rid \d+$",
                "menuIntoItself": r"^invalid args `items` for command `append`: a submenu cannot be an item of itself$",
                "menuItemsOfItem": r"^invalid args `kind` for command `items`: a MenuItem holds no items$",
                "menuPopupElsewhere": r"^invalid args `window` for command `popup`: no window labelled \"nowhere\"$",
                "menuBadPosition": r"^invalid args `at` for command `popup`: expected a position",
                "menuIconNotAnImage": r"^invalid args `options` for command `new`: option \"icon\": unsupported image format",
                "menuSetIconOnText": r"^invalid args `kind` for command `set_icon`: only an Icon item has an icon$",
            }
            self.assertEqual(sorted(results["bad"]), sorted(expected))
            for name, pattern in expected.items():
                self.assertFalse(results["bad"][name]["ok"], (name, results["bad"][name]))
                self.assertRegex(results["bad"][name]["value"], pattern, name)
            self.assertRegex(results["closedThenUsed"]["value"], r"no image with rid")

        with self.subTest("default menu copies are new and not installed"):
            defaults = results["defaults"]
            self.assertNotEqual(defaults["rids"][0], defaults["rids"][1])
            self.assertNotEqual(defaults["ids"][0], defaults["ids"][1])
            self.assertEqual(defaults["kinds"], ["Submenu"] * 6)
            self.assertEqual(defaults["submenus"][1:], DEFAULT_MENUS[1:])
            self.assertEqual(defaults["firstEditItem"], "Undo")
            shown = wait_until(lambda: self.menu_bar(client), message="the menu bar")
            self.assertEqual([menu["name"] for menu in shown][1:], DEFAULT_MENUS[1:])

        client.main_window()
        client.key("g")
        steps = self.site.wait_for_report("media-menu", timeout=60)
        menu_bar = wait_until(lambda: [m for m in self.menu_bar(client) if m["name"] == "Media"] and self.menu_bar(client),
                              message="the page's menu in the window")
        with self.subTest("window menu"):
            self.assertEqual([menu["name"] for menu in menu_bar], ["Media", "Second"])
            media = menu_bar[0]["items"]
            self.assertEqual([(item["role"], item["name"]) for item in media], [
                ("menu item", "Say Hello"), ("check menu item", "Loud"), ("menu item", "Picture"),
                ("separator", ""), ("menu item", "Copy")])
            self.assertTrue(media[1]["checked"])
            self.assertEqual(media[4]["shortcut"], "<Primary>c")
            self.assertFalse(menu_bar[1]["items"][0]["enabled"])
            results = steps["steps"]
            self.assertEqual(results["windowMenu"], {"ok": True, "value": None})
            self.assertTrue(results["windowMenuAgain"]["ok"])
            self.assertEqual(results["appMenu"], {"ok": True, "value": None})
            self.assertTrue(results["appMenuAgain"]["ok"], results["appMenuAgain"])
            self.assertNotEqual(results["appMenuAgain"]["value"], None, "the previous application menu")
            self.assertEqual(results["items"], ["MenuItem", "Check", "Icon", "Predefined", "Predefined"])
            self.assertEqual(results["removedAt"], {"ok": True, "value": None})
            self.assertEqual(results["inserted"], {"ok": True, "value": "Inserted"})
            self.assertEqual(results["removed"], {"ok": True, "value": 5})
            self.assertEqual(results["macosOnly"], [{"ok": True, "value": None}] * 2)

        self.bus.accessible(self.display, "activate", client.process.pid, "Media", "Say Hello")
        after = self.site.wait_for_report("media-activated", timeout=60)["after"]
        with self.subTest("activation and live changes"):
            self.assertEqual(after["activations"], [steps["helloId"]])
            self.assertEqual(after["text"], "Said Hello")
            self.assertIs(after["loud"], False)
            self.assertEqual(after["popup"], {"ok": True, "value": None})
            changed = wait_until(lambda: [i for i in self.menu_bar(client)[0]["items"] if i["name"] == "Said Hello"],
                                 message="the new text in the shown menu")[0]
            self.assertEqual(changed["shortcut"], "<Primary><Shift>h")
            loud = [i for i in self.menu_bar(client)[0]["items"] if i["name"] == "Loud"][0]
            self.assertFalse(loud["checked"])


if __name__ == "__main__":
    unittest.main()
