"""The web engine's requests in the real client and how the host answers
them: dialogs, new windows, downloads, the file chooser, camera and
microphone, dropped files, the loss of the content process and the title."""

import json
import os
import pathlib
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from harness import (SITE_URL, TEST_CERT, ClientTestCase, geometry, stop_process, test_run_marker, wait_until,
                     window_property)

MARKER = b"LUMORA-DOWNLOAD-MARKER"


class HostAnswersTest(ClientTestCase):

    def start_on(self, page, **kwargs):
        self.site.start_page = page
        client = self.start_client(**kwargs)
        window = client.main_window()
        return client, window

    def click(self, window, target, top):
        """A real click on a point of the page; top is the page's offset in the window."""
        self.display.run("xdotool", "mousemove", "--window", str(window), str(int(target["x"])),
                         str(int(target["y"] + top)), "click", "1", check=True)

    def page_top(self, window):
        return geometry(self.display, window)[3] - 820

    def test_dialogs_return_at_once_and_the_title_stays(self):
        client, window = self.start_on("host.html")
        report = self.site.wait_for_report("host-ready")

        self.assertEqual(report["alert"], "undefined")
        self.assertIsNone(report["prompt"])
        self.assertIs(report["confirm"], False, "the engine's own confirm, without the lock's replacement")
        self.assertTrue(report["frameOpenIsNull"])
        self.assertLess(report["elapsed"], 2000, "no dialog waited for an answer")
        self.assertEqual(client.windows(), [window], "no dialog window")

        self.assertEqual(report["title"], "Title set by the page")
        self.assertIn('_NET_WM_NAME(UTF8_STRING) = "Lumora"', window_property(self.display, window, "_NET_WM_NAME"))

    def test_new_window_requests_create_no_window(self):
        # WebKitGTK declines too when nobody answers; this holds the answer in place.
        client, window = self.start_on("host.html")
        targets = self.site.wait_for_report("host-ready")["targets"]
        top = self.page_top(window)

        self.click(window, targets["open"], top)
        self.assertTrue(self.site.wait_for_report("opened")["isNull"], "window.open gets null")
        self.click(window, targets["blank-link"], top)
        self.click(window, targets["blank-form"], top)
        time.sleep(1.5)

        self.assertEqual(client.windows(), [window])
        self.assertEqual(self.site.reports("popup-load"), [])
        self.assertNotIn("/popup.html", self.site.requested(), "no web view asked for the pop-up")

    def test_downloads_save_nothing(self):
        home = tempfile.mkdtemp(prefix="lumora-home-")
        client, window = self.start_on("host.html", home=home)
        targets = self.site.wait_for_report("host-ready")["targets"]
        self.click(window, targets["download"], self.page_top(window))
        self.site.wait_for_report("download-clicked")
        time.sleep(1.5)
        client.close_window(window)
        self.assertEqual(client.wait(), 0)

        self.site.clear_reports()
        client, window = self.start_on("unshowable.html", home=home)
        self.site.wait_for_report("leaving")
        wait_until(lambda: "/download.lumora-data" in self.site.requested(), message="the response fetched")
        time.sleep(1)
        client.close_window(window)
        self.assertEqual(client.wait(), 0)

        saved = [path for path in pathlib.Path(home).rglob("*") if path.is_file() and MARKER in path.read_bytes()]
        self.assertEqual(saved, [])
        self.assertFalse(any((pathlib.Path(home) / "Downloads").glob("*")), "nothing in the download directory")

    def test_file_input_opens_the_system_chooser_and_cancel_leaves_it_empty(self):
        # The chooser is the engine's default, which the host keeps.
        client, window = self.start_on("host.html")
        targets = self.site.wait_for_report("host-ready")["targets"]
        self.click(window, targets["file"], self.page_top(window))

        chooser = wait_until(lambda: [w for w in client.windows() if w != window], message="the file chooser")[0]
        self.assertIn("_NET_WM_WINDOW_TYPE_DIALOG", window_property(self.display, chooser, "_NET_WM_WINDOW_TYPE"))
        self.site.clear_reports()
        self.display.run("xdotool", "windowactivate", "--sync", str(chooser), "key", "Escape", check=True)
        wait_until(lambda: client.windows() == [window], message="the chooser closed")
        self.assertEqual(self.site.wait_for_report("focus")["files"], 0)
        self.assertEqual(self.site.reports("file-change"), [])
        # Opening the chooser makes the web process connect to the accessibility bus, which here
        # is the one started for an earlier test's client, whose socket went with that client's
        # home: the web process may warn about it. The toolkit itself must not complain.
        self.assertNotIn("CRITICAL", client.stderr)

    def test_killed_content_process_reloads_with_the_lock(self):
        client, window = self.start_on(None)
        first = self.site.wait_for_report("load")
        self.assertTrue(first["locked"])
        web_process = wait_until(lambda: subprocess.run(
            ["pgrep", "-P", str(client.process.pid), "-f", "WebKitWebProcess"],
            capture_output=True, text=True).stdout.split(), message="the content process")[0]

        self.site.clear_reports()
        os.kill(int(web_process), signal.SIGKILL)
        again = self.site.wait_for_report("load")
        self.assertEqual(again["href"], first["href"])
        self.assertTrue(again["locked"], "the lock script ran in the fresh document")
        self.assertEqual(again["lockCss"], "string")
        self.assertEqual(client.windows(), [window])


class MediaCaptureTest(ClientTestCase):
    """A null sound server gives the engine a microphone to ask for."""

    def setUp(self):
        super().setUp()
        self.runtime = tempfile.mkdtemp(prefix="lumora-pulse-")
        os.chmod(self.runtime, 0o700)
        socket = pathlib.Path(self.runtime) / "native"
        self.pulse = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--load=module-null-source",
             f"--load=module-native-protocol-unix auth-anonymous=1 socket={socket}"],
            env={"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.runtime,
                 "XDG_RUNTIME_DIR": self.runtime, **test_run_marker()},
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(self.stop_pulse)
        wait_until(socket.exists, message="the sound server")
        self.pulse_server = f"unix:{socket}"

    def stop_pulse(self):
        stop_process(self.pulse)
        shutil.rmtree(self.runtime, ignore_errors=True)

    def test_camera_and_microphone_are_granted_without_a_prompt(self):
        self.site.start_page = "media.html"
        client = self.start_client(extra_env={"PULSE_SERVER": self.pulse_server})
        report = self.site.wait_for_report("media", timeout=30)

        self.assertEqual(report["audio"], {"tracks": ["audio"]}, "the microphone was granted")
        # There is no camera here: the request fails for that reason, not for a refusal.
        self.assertNotEqual(report["video"].get("error"), "NotAllowedError")
        self.assertEqual((report["microphone"], report["camera"]), ("granted", "granted"))
        self.assertEqual(len(client.windows()), 1, "no prompt of the host's own")


class FileDropTest(ClientTestCase):
    """Files dragged from another program with real XDND input."""

    def start_drag_source(self, *files):
        source = subprocess.Popen(["/usr/bin/python3", str(pathlib.Path(__file__).parent / "drag_source.py"),
                                   *map(str, files)],
                                  env=self.display.env(os.environ), stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True)
        self.addCleanup(lambda: (source.kill(), source.wait(10), source.stdout.close()))
        self.assertEqual(source.stdout.readline().strip(), "ready")
        window = wait_until(lambda: self.display.run("xdotool", "search", "--onlyvisible", "--pid",
                                                     str(source.pid)).split(), message="the drag source")[0]
        x, y, width, height = geometry(self.display, int(window))
        return x + width // 2, y + height // 2

    def drag(self, start, end):
        """Presses on start, moves in steps to end and lets go there."""
        steps = ["mousemove", str(start[0]), str(start[1]), "mousedown", "1"]
        for fraction in (0.1, 0.3, 0.6, 0.9, 1.0):
            x = int(start[0] + (end[0] - start[0]) * fraction)
            y = int(start[1] + (end[1] - start[1]) * fraction)
            steps += ["sleep", "0.2", "mousemove", str(x), str(y)]
        steps += ["sleep", "0.3", "mousemove", str(end[0] + 3), str(end[1] + 3), "sleep", "0.3", "mouseup", "1"]
        self.display.run("xdotool", *steps, check=True)

    def drop_point(self, window, target, top):
        x, y, _, _ = geometry(self.display, window)
        return int(x + target["x"]), int(y + top + target["y"])

    def test_dropped_files_never_reach_the_page(self):
        files = [pathlib.Path(tempfile.mkdtemp()) / name for name in ("photo.png", "notes.txt")]
        for path in files:
            path.write_text("dropped")
        start = self.start_drag_source(*files)

        self.site.start_page = "host.html"
        client = self.start_client()
        window = client.main_window()
        targets = self.site.wait_for_report("host-ready")["targets"]
        self.drag(start, self.drop_point(window, targets["drop"], geometry(self.display, window)[3] - 820))
        time.sleep(1)
        self.assertEqual(self.site.reports("page-drag"), [])

    def test_a_file_drag_becomes_framework_events(self):
        files = [pathlib.Path(tempfile.mkdtemp()) / "photo.png"]
        files[0].write_text("dropped")
        start = self.start_drag_source(*files)

        host = self.start_client("vinca_test_host", args=[
            "--external", SITE_URL + "/host.html", "--trust", "127.0.0.1", TEST_CERT, "--print-events"])
        window = host.main_window()
        targets = self.site.wait_for_report("host-ready")["targets"]
        # The test host's window has no menu bar taller than its content offset.
        top = geometry(self.display, window)[3] - 600
        self.drag(start, self.drop_point(window, targets["drop"], top))
        wait_until(lambda: "drag-drop" in host.stdout, message="the drop event")
        lines = [json.loads(line) for line in host.stdout.splitlines()]
        names = [line["event"] for line in lines]
        self.assertEqual(names[0], "vinca://drag-enter")
        self.assertEqual(names[-1], "vinca://drag-drop")
        self.assertTrue(set(names[1:-1]) <= {"vinca://drag-over"}, names)
        self.assertEqual(lines[0]["payload"]["paths"], [str(files[0])])
        self.assertEqual(lines[-1]["payload"]["paths"], [str(files[0])])
        self.assertEqual(lines[-1]["window"], "main")
        self.assertEqual(self.site.reports("page-drag"), [])

    def test_drag_events_reach_the_listeners_of_a_local_page(self):
        files = [pathlib.Path(tempfile.mkdtemp()) / "photo.png"]
        files[0].write_text("dropped")
        start = self.start_drag_source(*files)
        host_scripts = pathlib.Path(__file__).resolve().parent.parent / "host" / "scripts"
        page_script = pathlib.Path(tempfile.mkdtemp(prefix="vinca-script-")) / "drag_listener.js"
        page_script.write_text(f"var REPORT_URL = {json.dumps(SITE_URL + '/report')};\n"
                               + (host_scripts / "report.js").read_text()
                               + (host_scripts / "drag_listener.js").read_text())
        host = self.start_client("vinca_test_host", args=[
            "--app", "/index.html", "--script", str(page_script), "--trust", "127.0.0.1", TEST_CERT])
        window = host.main_window()
        self.site.wait_for_report("drag-listening")
        x, y, width, height = geometry(self.display, window)
        self.drag(start, (x + width // 2, y + height // 2))
        report = self.site.wait_for_report("page-drag-events")
        self.assertEqual((report["heard"][0], report["heard"][-1]), ("vinca://drag-enter", "vinca://drag-drop"))
        self.assertEqual(report["paths"], [str(files[0])])


if __name__ == "__main__":
    unittest.main()
