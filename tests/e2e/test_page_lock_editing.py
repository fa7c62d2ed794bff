"""The page lock with what web applications do, in the real client under real
X input: copy buttons, copies of nothing, an editor that finds the clicked
character itself, and the Edit menu in that editor. The clipboard is read
from outside with xclip."""

import subprocess
import time
import unittest

from harness import BusClientTestCase, Client, geometry, wait_until

KEPT = "kept on the clipboard"


class EditingTest(BusClientTestCase):
    """One client run on tests/site/lock/editing.html."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.site.start_page = "/lock/editing.html"
        cls.client = Client(cls.display, extra_env=cls.bus.client_env()).start()
        cls.layout = cls.site.wait_for_report("editing-layout", timeout=20)
        cls.window = cls.client.main_window()
        cls.display.run("xdotool", "windowactivate", "--sync", str(cls.window), check=True)
        # The page's origin on the screen: point somewhere and ask the page.
        x, y, _, _ = geometry(cls.display, cls.window)
        cls.display.run("xdotool", "mousemove", str(x + 900), str(y + 600), check=True)
        pointer = cls.site.wait_for_report("pointer")
        cls.origin = (x + 900 - pointer["clientX"], y + 600 - pointer["clientY"])
        cls.clipboard_owner = None

    @classmethod
    def tearDownClass(cls):
        cls.release_clipboard()
        cls.client.cleanup()
        super().tearDownClass()

    def setUp(self):
        self.site.clear_reports()

    @classmethod
    def release_clipboard(cls):
        if cls.clipboard_owner and cls.clipboard_owner.poll() is None:
            cls.clipboard_owner.terminate()
            cls.clipboard_owner.wait(10)

    def put_on_clipboard(self, text):
        """Another program owns the clipboard and holds text, as a user's last copy elsewhere."""
        self.release_clipboard()
        owner = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard"], env=self.display.env(),
                                 stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        type(self).clipboard_owner = owner
        owner.stdin.write(text.encode())
        owner.stdin.close()
        wait_until(lambda: self.clipboard() == text, message="the clipboard set")

    def clipboard(self):
        """The clipboard's text, or None when it holds none."""
        result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=self.display.env(),
                                capture_output=True, timeout=10)
        return result.stdout.decode() if result.returncode == 0 else None

    def xdotool(self, *arguments):
        self.display.run("xdotool", *map(str, arguments), check=True)

    def point(self, spot):
        return round(self.origin[0] + spot["x"]), round(self.origin[1] + spot["y"])

    def character(self, offset):
        return self.point(self.layout["characters"][offset])

    def choose(self, submenu, name):
        self.bus.accessible(self.display, "activate", self.client.process.pid, submenu, name)

    def test_a_copy_button_copies_its_text(self):
        self.put_on_clipboard(KEPT)
        self.xdotool("mousemove", *self.point(self.layout["copy"]), "click", "1")
        self.assertIs(self.site.wait_for_report("copy-button")["copied"], True)
        wait_until(lambda: self.clipboard() == "copied by the button", timeout=5, message="the button's text copied")

    def test_a_copy_of_nothing_leaves_the_clipboard_as_it_was(self):
        text = self.layout["text"]
        cases = [
            # (what the hand did first, how the copy was asked for)
            ("click", "keys"),
            ("drag", "keys"),
            ("click", "menu"),
        ]
        for before, copy in cases:
            with self.subTest(before=before, copy=copy):
                self.put_on_clipboard(KEPT)
                self.site.clear_reports()
                if before == "click":
                    self.xdotool("mousemove", *self.point(self.layout["blank"]), "click", "1")
                else:
                    start = self.point({"x": text["x"] - 250, "y": text["y"]})
                    self.xdotool("mousemove", *start, "mousedown", "1")
                    time.sleep(0.2)
                    self.xdotool("mousemove", start[0] + 500, start[1], "mouseup", "1")
                if copy == "keys":
                    self.xdotool("key", "ctrl+c")
                else:
                    self.choose("Edit", "Copy")
                # The page saw the copy, and nothing was selected by hand.
                self.assertEqual(self.site.wait_for_report("copy")["selection"], "")
                time.sleep(0.3)
                self.assertEqual(self.clipboard(), KEPT)

    def test_an_editor_places_its_caret_and_selects_where_the_mouse_is(self):
        self.xdotool("mousemove", *self.character(6), "click", "1")
        caret = self.site.wait_for_report("editor-caret")
        self.assertIn(caret["offset"], (6, 7), "the caret goes to the clicked character")
        self.assertTrue(caret["focused"])
        self.xdotool("type", "x")
        self.assertEqual(self.site.wait_for_report("editor-typed")["text"], "x", "the keyboard stayed with the editor")

        self.site.clear_reports()
        start, end = self.character(2), self.character(12)
        self.xdotool("mousemove", *start, "mousedown", "1")
        time.sleep(0.2)
        for step in range(1, 6):
            self.xdotool("mousemove", start[0] + (end[0] - start[0]) * step // 5, end[1])
            time.sleep(0.05)
        self.xdotool("mouseup", "1")
        selected = self.site.wait_for_report("editor-selection", where=lambda r: r["end"] >= 12)
        self.assertIn(selected["start"], (2, 3))
        after = self.site.wait_for_report("editor-mouseup")
        self.assertEqual(after["pageSelection"], "", "the page's own text stays unselected")
        self.assertEqual(after["linesStyle"], "color: rgb(0, 0, 80)", "the editor's text is left as it was")

    def test_select_all_from_the_menu_reaches_the_editor_as_its_shortcut(self):
        self.xdotool("mousemove", *self.character(0), "click", "1")
        self.assertTrue(self.site.wait_for_report("editor-caret")["focused"])
        self.choose("Edit", "Select All")
        selected = self.site.wait_for_report("editor-select-all")
        self.assertEqual((selected["start"], selected["end"]), (0, len(self.layout["characters"])))


if __name__ == "__main__":
    unittest.main()
