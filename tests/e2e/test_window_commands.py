"""The window and webview commands in the real engine: a local page of window
"main" in the test host asks, and the X server's view of the window is the
measure."""

import json
import pathlib
import tempfile
import time
import unittest

from harness import SITE_URL, TEST_CERT, ClientTestCase, geometry, wait_until, window_property, window_states

HOST_SCRIPTS = pathlib.Path(__file__).resolve().parent.parent / "host" / "scripts"


def size(width, height):
    return {"width": width, "height": height}


def position(x, y):
    return {"x": x, "y": y}


class WindowCommandsTest(ClientTestCase):

    def start_host(self, script, extra_env=None):
        page_script = pathlib.Path(tempfile.mkdtemp(prefix="vinca-script-")) / script
        page_script.write_text(f"var REPORT_URL = {json.dumps(SITE_URL + '/report')};\n"
                               + (HOST_SCRIPTS / "report.js").read_text() + (HOST_SCRIPTS / script).read_text())
        return self.start_client("vinca_test_host", args=[
            "--label", "main", "--app", "/index.html", "--script", str(page_script),
            "--trust", "127.0.0.1", TEST_CERT], extra_env=extra_env)

    def test_a_local_page_reads_the_window_as_the_x_server_has_it(self):
        self.display.run("xdotool", "mousemove", "17", "23", check=True)
        host = self.start_host("window_queries.js", extra_env={"GTK_THEME": "Adwaita:dark"})
        report = self.site.wait_for_report("window-queries")
        answers = {name: outcome for name, outcome in report["results"].items() if "ok" in outcome}
        results = {name: outcome["value"] for name, outcome in answers.items() if outcome["ok"]}
        refusals = {name: outcome["value"] for name, outcome in answers.items() if not outcome["ok"]}
        window = host.main_window()
        x, y, width, height = geometry(self.display, window)

        for name, expected in (("is_closable", True), ("is_decorated", True), ("is_enabled", True),
                               ("is_fullscreen", False), ("is_maximizable", True), ("is_maximized", False),
                               ("is_minimizable", True), ("is_minimized", False), ("is_resizable", True),
                               ("is_visible", True), ("is_always_on_top", False)):
            self.assertIs(results[name], expected, name)
        self.assertIsInstance(results["is_focused"], bool)
        self.assertEqual(results["title"], window_property(self.display, window, "WM_NAME").split('"')[1])
        self.assertEqual(results["theme"], "dark")
        self.assertEqual(results["scale_factor"], 1)
        self.assertEqual(results["inner_position"], position(x, y))
        self.assertEqual(results["inner_size"], size(width, height))
        outer = results["outer_position"], results["outer_size"]
        self.assertLessEqual(outer[0]["x"], x)
        self.assertLessEqual(outer[0]["y"], y)
        self.assertGreaterEqual(outer[0]["x"] + outer[1]["width"], x + width)
        self.assertGreaterEqual(outer[0]["y"] + outer[1]["height"], y + height)
        self.assertEqual(results["get_all_windows"], ["main"])
        self.assertEqual(results["cursor_position"], position(17, 23))

        screen_width, screen_height = self.display.size
        area_x, area_y, area_width, area_height = self.display.work_area()
        monitor = results["available_monitors"][0]
        self.assertEqual(len(results["available_monitors"]), 1)
        self.assertEqual(set(monitor), {"name", "scaleFactor", "position", "size", "workArea"})
        self.assertEqual((monitor["scaleFactor"], monitor["position"], monitor["size"]),
                         (1, position(0, 0), size(screen_width, screen_height)))
        self.assertEqual(monitor["workArea"], {"position": position(area_x, area_y),
                                               "size": size(area_width, area_height)})
        self.assertEqual(results["current_monitor"], monitor)
        self.assertIn(results["primary_monitor"], (None, monitor))
        self.assertEqual(results["monitorAtOrigin"], monitor)
        self.assertIsNone(results["monitorOffScreen"])

        # The web view is the window's content below the menu bar, as large as the page's viewport.
        self.assertEqual(results["get_all_webviews"], [{"windowLabel": "main", "label": "main"}])
        menu_height = results["webview_position"]["y"]
        self.assertGreater(menu_height, 0)
        self.assertEqual(results["webview_position"], position(0, menu_height))
        self.assertEqual(results["webview_size"], size(width, height - menu_height))
        self.assertEqual(results["webview_size"], size(report["page"]["width"], report["page"]["height"]))

        self.assertEqual(results["webviewWindowInnerSize"], results["inner_size"])
        self.assertEqual(results["webviewWindowSize"], results["webview_size"])
        self.assertEqual(results["webviewWindows"], ["main"])
        self.assertEqual(report["results"]["classes"], {"position": True, "size": True, "monitorSize": True,
                                                        "webviewPosition": True})
        self.assertEqual(report["results"]["members"], {
            "window": ["CloseRequestedEvent", "Effect", "EffectState", "LogicalPosition", "LogicalSize",
                       "PhysicalPosition", "PhysicalSize", "ProgressBarStatus", "UserAttentionType", "Window",
                       "availableMonitors", "currentMonitor", "cursorPosition", "getAllWindows", "getCurrentWindow",
                       "monitorFromPoint", "primaryMonitor"],
            "webview": ["Webview", "getAllWebviews", "getCurrentWebview"],
            "webviewWindow": ["WebviewWindow", "getAllWebviewWindows", "getCurrentWebviewWindow"],
        })

        self.assertEqual(refusals, {
            "activity_name": "activity_name is not available on linux",
            "scene_identifier": "scene_identifier is not available on linux",
            "devtools": "Command internal_toggle_devtools not found",
            "maximize": "Command plugin:window|maximize not allowed by ACL",
            "setTitle": "Command plugin:window|set_title not allowed by ACL",
            "setSize": "Command plugin:window|set_size not allowed by ACL",
            "badLabel": "invalid args `label` for command `is_maximized`: "
                        "[json.exception.type_error.302] type must be string, but is number",
            "unknownLabel": 'no window labelled "elsewhere"',
        })
        host.stop()

    def test_a_listener_hears_real_resizes_moves_and_focus_changes(self):
        host = self.start_host("window_events.js")
        self.site.wait_for_report("listening")
        window = host.main_window()

        self.display.run("xdotool", "windowsize", str(window), "700", "500", check=True)
        resized = self.site.wait_for_report("resized")
        self.assertEqual((resized["payload"], resized["physical"]), (size(700, 500), True))
        self.site.wait_for_report("unlistened")
        self.assertEqual(geometry(self.display, window)[2:], (700, 500))

        self.display.run("xdotool", "windowmove", str(window), "40", "50", check=True)
        moved = self.site.wait_for_report("moved", where=lambda report: report["payload"] == position(40, 50))
        # The frame is where the window manager put it; the content lies within it.
        self.assertEqual(moved["outerPosition"], moved["payload"])
        x, y, _, _ = geometry(self.display, window)
        self.assertTrue(40 <= x and 50 <= y, (x, y))

        self.display.run("xdotool", "windowsize", str(window), "640", "480", check=True)
        wait_until(lambda: geometry(self.display, window)[2:] == (640, 480), message="the second resize")
        time.sleep(1)
        self.assertEqual(len(self.site.reports("resized")), 1, "no event after unlisten")

        self.display.run("xdotool", "windowminimize", str(window), check=True)
        self.site.wait_for_report("focus", where=lambda report: report["focused"] is False)
        self.site.clear_reports()
        self.display.run("xdotool", "windowactivate", "--sync", str(window), check=True)
        self.site.wait_for_report("focus", where=lambda report: report["focused"] is True)
        host.stop()

    def test_a_double_click_on_a_drag_region_maximises_and_restores(self):
        host = self.start_host("drag_maximize.js")
        page_height = self.site.wait_for_report("drag-bar")["height"]
        window = host.main_window()
        # The bar is the top 60 pixels of the page, which fills the window below the menu bar.
        menu_height = geometry(self.display, window)[3] - page_height

        def double_click():
            width = geometry(self.display, window)[2]
            self.display.run("xdotool", "mousemove", "--window", str(window), str(width // 2), str(menu_height + 30),
                             check=True)
            self.display.run("xdotool", "click", "--repeat", "2", "--delay", "60", "1", check=True)

        double_click()
        wait_until(lambda: "_NET_WM_STATE_MAXIMIZED_VERT" in window_states(self.display, window),
                   message="maximised by the double click")
        double_click()
        wait_until(lambda: "_NET_WM_STATE_MAXIMIZED_VERT" not in window_states(self.display, window),
                   message="restored by the second double click")
        host.stop()


if __name__ == "__main__":
    unittest.main()
