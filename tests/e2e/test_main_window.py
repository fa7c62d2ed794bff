"""The client's one window on the stand-in site: its shape, its end, its
start-up failures and the site data it keeps."""

import pathlib
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from harness import (IDENTIFIER, INSTANCE_LOCK, INSTANCE_SOCKET, SITE_URL, TEST_CERT, Client, ClientTestCase, binary,
                     geometry, wait_until, window_property)


class MainWindowTest(ClientTestCase):

    def test_opens_one_centred_window_on_the_site(self):
        client = self.start_client()
        load = self.site.wait_for_report("load")
        window = client.main_window()

        self.assertEqual(load["href"], SITE_URL + "/")
        self.assertEqual(client.windows(), [window], "exactly one window")
        self.assertIn('_NET_WM_NAME(UTF8_STRING) = "Lumora"', window_property(self.display, window, "_NET_WM_NAME"))
        self.assertNotEqual(load["title"], "Lumora", "the page has a title of its own")

        # The page gets 1280 x 820; the window adds the menu bar above it.
        self.assertEqual((load["innerWidth"], load["innerHeight"]), (1280, 820))
        x, y, width, height = geometry(self.display, window)
        menu_bar = height - 820
        self.assertEqual(width, 1280)
        self.assertTrue(0 < menu_bar < 100, f"menu bar height {menu_bar}")
        area_x, area_y, area_width, area_height = self.display.work_area()
        self.assertEqual((x, y), (area_x + (area_width - width) // 2, area_y + (area_height - height) // 2))

        hints = window_property(self.display, window, "WM_NORMAL_HINTS")
        self.assertIn(f"program specified minimum size: 960 by {600 + menu_bar}", hints)
        self.assertNotIn("maximum size", hints)

        client.close_window(window)
        self.assertEqual(client.wait(), 0)
        self.assertEqual((client.stdout, client.stderr), ("", ""), "a normal run prints nothing")

    def test_resizes_freely_above_the_minimum(self):
        client = self.start_client()
        window = client.main_window()
        self.site.wait_for_report("load")
        menu_bar = geometry(self.display, window)[3] - 820

        # The minimum is the page's: 960 x 600 below the menu bar.
        self.display.run("xdotool", "windowsize", str(window), "500", "300", check=True)
        wait_until(lambda: geometry(self.display, window)[2:] == (960, 600 + menu_bar),
                   message="clamped to the minimum")
        self.display.run("xdotool", "windowsize", str(window), "1700", "1000", check=True)
        wait_until(lambda: geometry(self.display, window)[2:] == (1700, 1000), message="grown without a maximum")

    def test_site_data_survives_a_restart(self):
        home = tempfile.mkdtemp(prefix="lumora-home-")
        first = self.start_client(home=home)
        report = self.site.wait_for_report("load")
        self.assertEqual((report["previousCookie"], report["previousStorage"]), ("", None))
        first.close_window(first.main_window())
        self.assertEqual(first.wait(), 0)

        self.site.clear_reports()
        second = self.start_client(home=home)
        report = self.site.wait_for_report("load")
        self.assertIn("lumora-session=signed-in", report["previousCookie"])
        self.assertEqual(report["previousStorage"], "signed-in")
        self.assertTrue((pathlib.Path(home) / ".local" / "share" / IDENTIFIER).is_dir(),
                        "data lives in the per-application directory")
        second.close_window(second.main_window())
        self.assertEqual(second.wait(), 0)


    def test_termination_signals_end_it_as_a_closed_window_does(self):
        for name in ("SIGTERM", "SIGINT", "SIGHUP"):
            with self.subTest(signal=name):
                self.site.clear_reports()
                home = tempfile.mkdtemp(prefix="lumora-home-")
                client = self.start_client(home=home)
                client.main_window()
                self.site.wait_for_report("load")
                self.assertTrue(INSTANCE_SOCKET.is_socket())

                client.process.send_signal(getattr(signal, name))
                self.assertEqual(client.wait(), 0)
                # Ended this early, the engine's content process may still be
                # starting and say so as it goes; the client itself says nothing.
                own_lines = [line for line in client.stderr.splitlines()
                             if line.strip() and "WebKitWebProcess" not in line and not line.startswith("LLVM ERROR")]
                self.assertEqual((client.stdout, own_lines), ("", []))
                self.assertFalse(INSTANCE_SOCKET.exists())
                self.assertFalse(INSTANCE_LOCK.exists())

                self.site.clear_reports()
                again = self.start_client(home=home)
                report = self.site.wait_for_report("load")
                self.assertIn("lumora-session=signed-in", report["previousCookie"])
                self.assertEqual(report["previousStorage"], "signed-in", "local storage was written")
                again.close_window(again.main_window())
                self.assertEqual(again.wait(), 0)

    def test_site_data_is_for_this_user_alone(self):
        home = pathlib.Path(tempfile.mkdtemp(prefix="lumora-home-"))
        data = home / ".local" / "share" / IDENTIFIER
        data.mkdir(parents=True, mode=0o755)  # left open by an earlier version: tightened
        data.chmod(0o755)
        client = self.start_client(home=home)
        self.site.wait_for_report("load")
        client.close_window(client.main_window())
        self.assertEqual(client.wait(), 0)

        cache = home / ".cache" / IDENTIFIER
        self.assertTrue((data / "cookies.sqlite").is_file())
        open_to_others = []
        for top in (data, cache):
            for path in [top, *top.rglob("*")]:
                if path.lstat().st_mode & 0o077:
                    open_to_others.append(f"{path.relative_to(home)} {oct(path.lstat().st_mode & 0o777)}")
        self.assertEqual(open_to_others, [])

    def test_a_data_directory_it_cannot_use_ends_the_start_with_its_reason(self):
        home = pathlib.Path(tempfile.mkdtemp(prefix="lumora-home-"))
        (home / ".local" / "share").mkdir(parents=True)
        (home / ".local" / "share" / IDENTIFIER).write_text("a file where the data directory belongs")
        client = self.start_client(home=home)
        self.assertEqual(client.wait(), 101)
        self.assertEqual(client.stderr, f"Lumora桌面客户端启动失败: {home}/.local/share/{IDENTIFIER} is not a directory\n")


class StartupFailureTest(ClientTestCase):

    def test_fatal_failures_end_with_101_and_their_message(self):
        cases = [
            ("lumora_fail_context", {},
             "thread 'generated vinca context creation' panicked: injected context failure\n"
             "the generated Vinca `Context` panicked during creation\n"),
            ("lumora_fail_setup", {},
             "Failed to setup app: error encountered during setup hook: injected window failure\n"),
            ("lumora_bad_site_url", {}, re.compile(r"^SITE_URL 非法: .+\n$")),
            ("lumora", {"DISPLAY": ":9999"}, "Lumora桌面客户端启动失败: cannot open the display\n"),
        ]
        for name, env, expected in cases:
            with self.subTest(name=name, env=env):
                client = self.start_client(name, extra_env=env)
                self.assertEqual(client.wait(), 101)
                if isinstance(expected, str):
                    self.assertEqual(client.stderr, expected)
                else:
                    self.assertRegex(client.stderr, expected)
                self.assertEqual(client.stdout, "")
                self.assertEqual(client.windows(), [], "no window is shown")
                self.assertFalse(INSTANCE_SOCKET.exists() or INSTANCE_LOCK.exists(), "start-up released the guard")


class LocalSchemeTest(ClientTestCase):

    def test_unknown_paths_are_answered_with_the_start_page(self):
        folder = pathlib.Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        reporter = folder / "report.js"
        reporter.write_text(
            "addEventListener('load', function () {\n"
            f"  fetch('{SITE_URL}/report', {{method: 'POST', mode: 'no-cors', body: JSON.stringify({{\n"
            "    kind: 'local', href: location.href, lang: document.documentElement.lang,\n"
            "    title: document.title, text: document.body.innerText.trim()})});\n"
            "});\n")
        for path in ("/index.html", "/no/such/route", "/missing.js?v=1"):
            with self.subTest(path=path):
                self.site.clear_reports()
                host = self.start_client("vinca_test_host", args=[
                    "--app", path, "--script", str(reporter), "--trust", "127.0.0.1", TEST_CERT])
                report = self.site.wait_for_report("local")
                self.assertEqual(report["href"], "vinca://localhost" + path)
                self.assertEqual((report["lang"], report["title"], report["text"]),
                                 ("zh-CN", "Lumora", "正在启动 Lumora…"))
                host.stop()


if __name__ == "__main__":
    unittest.main()
