"""The application menu in the real client: what the menu bar shows, and what
its items and shortcuts do to the window and to the page's form fields."""

import unittest

from harness import BusClientTestCase, wait_until, window_property, window_states

SEPARATOR = {"role": "separator", "name": "", "enabled": True}


def item(name, shortcut="", mnemonic=""):
    return {"role": "menu item", "name": name, "mnemonic": mnemonic, "shortcut": shortcut, "enabled": True}


def menu(name, items):
    return {"role": "menu", "name": name, "items": items, "enabled": True}


# Shortcuts as GTK names them (<Primary> is Ctrl here); mnemonics from the stored "&" markers.
EXPECTED_MENU_BAR = [
    menu("Lumora", [item("About Lumora"), SEPARATOR, menu("Services", []), SEPARATOR,
                    item("Hide Lumora", "<Primary>h"), item("Hide Others", "<Primary><Alt>h"), SEPARATOR,
                    item("Quit Lumora", "<Primary>q")]),
    menu("File", [item("Close Window", "<Primary>w", "l")]),
    menu("Edit", [item("Undo", "<Primary>z"), item("Redo", "<Primary><Shift>z"), SEPARATOR,
                  item("Cut", "<Primary>x", "t"), item("Copy", "<Primary>c", "c"), item("Paste", "<Primary>v", "p"),
                  item("Select All", "<Primary>a", "a")]),
    menu("View", [item("Toggle Full Screen", "F11")]),
    menu("Window", [item("Minimize", "<Primary>m", "m"), item("Zoom"), SEPARATOR,
                    item("Close Window", "<Primary>w", "l")]),
    menu("Help", []),
]


class MenuTest(BusClientTestCase):

    def start_on(self, page=None):
        self.site.start_page = page
        client = self.start_client(extra_env=self.bus.client_env())
        window = client.main_window()
        self.site.wait_for_report("form-ready" if page == "menu.html" else "load")
        return client, window

    def choose(self, client, submenu, name):
        self.bus.accessible(self.display, "activate", client.process.pid, submenu, name)

    def test_menu_bar_shows_the_standard_menus_in_order(self):
        client, window = self.start_on()
        menu_bar = wait_until(lambda: self.bus.accessible(self.display, "menu-bar", client.process.pid),
                              message="the menu bar in the accessibility tree")
        self.maxDiff = None
        self.assertEqual(menu_bar, EXPECTED_MENU_BAR)

    def test_close_window_and_quit_shortcuts_end_the_client_with_0(self):
        for keys in ("ctrl+w", "ctrl+q"):
            with self.subTest(keys=keys):
                client, window = self.start_on()
                client.key(keys)
                self.assertEqual(client.wait(), 0)
                self.assertEqual(client.windows(), [])
                self.assertEqual((client.stdout, client.stderr), ("", ""))

    def test_quit_with_requests_in_flight_prints_nothing(self):
        # The engine prints an internal error when its network process goes
        # while a page still waits for an answer. That happens in some quits
        # only, so the test quits several times.
        self.site.provide("/in-flight.html", (
            b"<!doctype html><script src='/report.js'></script>"
            b"<script>standInReport('load').then(() => {"
            b"  fetch('/pending'); fetch('/pending', {method: 'POST', body: 'x', keepalive: true}); })</script>"),
            "text/html")
        for attempt in range(5):
            with self.subTest(attempt=attempt):
                self.site.clear_reports()
                client, window = self.start_on("/in-flight.html")
                wait_until(lambda: "/pending" in self.site.requested(), message="the page's request at the server")
                client.key("ctrl+q")
                self.assertEqual(client.wait(), 0)
                self.assertEqual((client.stdout, client.stderr), ("", ""))

    def test_menu_items_end_the_client_with_0(self):
        for submenu, name in (("File", "Close Window"), ("Lumora", "Quit Lumora")):
            with self.subTest(item=name):
                client, window = self.start_on()
                self.choose(client, submenu, name)
                self.assertEqual(client.wait(), 0)

    def test_minimize_shortcut_and_hide_iconify_the_window(self):
        for action in ("ctrl+m", ("Window", "Minimize"), ("Lumora", "Hide Lumora")):
            with self.subTest(action=action):
                client, window = self.start_on()
                if isinstance(action, str):
                    client.key(action)
                else:
                    self.choose(client, *action)
                wait_until(lambda: "_NET_WM_STATE_HIDDEN" in window_states(self.display, window),
                           message="window iconified")
                self.assertIn("Iconic", window_property(self.display, window, "WM_STATE"))
                # One instance at a time: the next launch would hand over to this one.
                client.close_window(window)
                self.assertEqual(client.wait(), 0)

    def test_zoom_and_full_screen_toggle(self):
        client, window = self.start_on()

        self.choose(client, "Window", "Zoom")
        wait_until(lambda: "_NET_WM_STATE_MAXIMIZED_VERT" in window_states(self.display, window),
                   message="maximised")
        self.choose(client, "Window", "Zoom")
        wait_until(lambda: "_NET_WM_STATE_MAXIMIZED_VERT" not in window_states(self.display, window),
                   message="restored")

        client.key("F11")
        wait_until(lambda: "_NET_WM_STATE_FULLSCREEN" in window_states(self.display, window),
                   message="full screen by F11")
        self.choose(client, "View", "Toggle Full Screen")
        wait_until(lambda: "_NET_WM_STATE_FULLSCREEN" not in window_states(self.display, window),
                   message="full screen left by the menu")

    def test_copy_and_paste_shortcuts_in_a_form_field(self):
        # The engine's own key bindings copy and paste too; this guards that the
        # page still gets these keys first and that they keep working.
        client, window = self.start_on("menu.html")
        client.key("ctrl+c")
        client.key("Tab")
        self.site.wait_for_report("target-focused")
        client.key("ctrl+v")
        report = self.site.wait_for_report("fields", where=lambda r: r["target"])
        self.assertEqual(report["target"], "copied text")

    def test_edit_menu_acts_on_the_focused_field(self):
        client, window = self.start_on("menu.html")
        fields = lambda: self.site.reports("fields")[-1]  # noqa: E731

        self.choose(client, "Edit", "Copy")
        client.key("Tab")
        self.site.wait_for_report("target-focused")
        self.choose(client, "Edit", "Paste")
        wait_until(lambda: self.site.reports("fields") and fields()["target"] == "copied text",
                   message="pasted from the menu")

        self.choose(client, "Edit", "Select All")
        self.choose(client, "Edit", "Cut")
        wait_until(lambda: fields()["target"] == "", message="cut from the menu")
        self.choose(client, "Edit", "Undo")
        wait_until(lambda: fields()["target"] == "copied text", message="cut undone")
        self.choose(client, "Edit", "Redo")
        wait_until(lambda: fields()["target"] == "", message="cut redone")
        self.assertEqual(fields()["source"], "copied text")

    def test_about_shows_name_and_version_only(self):
        client, window = self.start_on()
        self.choose(client, "Lumora", "About Lumora")
        texts = wait_until(lambda: self.bus.accessible(self.display, "texts", client.process.pid, "About Lumora"),
                           message="the About dialog")
        self.assertEqual([t for t in texts if t], ["Lumora", "1.0.0"])
        self.assertEqual(len(client.windows()), 2, "the main window and the About dialog")


if __name__ == "__main__":
    unittest.main()
