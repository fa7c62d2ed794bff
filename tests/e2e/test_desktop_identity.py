"""How the desktop knows the client: its window's X11 class and icon, and
the same window under a real Wayland compositor (Weston, headless)."""

import ctypes
import os
import pathlib
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from harness import (BUILD_DIR, IDENTIFIER, SITE_URL, TEST_CERT, ClientTestCase, Client, SessionBus, wait_until,
                     window_property)
from server import SiteServer

WINDOW_ICON_PIXELS = BUILD_DIR / "generated" / "icons" / "32x32.rgba"
PR_SET_CHILD_SUBREAPER = 36


def wm_icon(display, window):
    """The window's _NET_WM_ICON as (width, height, [ARGB cardinals]) of its first image."""
    output = display.run("xprop", "-id", str(window), "-notype", "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON")
    values = [int(value) for value in output.split("=", 1)[1].replace(",", " ").split()]
    width, height = values[0], values[1]
    return width, height, values[2:2 + width * height]


def argb_from_rgba(data):
    return [data[i + 3] << 24 | data[i] << 16 | data[i + 1] << 8 | data[i + 2] for i in range(0, len(data), 4)]


class X11IdentityTest(ClientTestCase):

    def test_window_class_and_icon_name_the_application(self):
        client = self.start_client()
        window = client.main_window()

        # Instance and class both: desktops match either against the entry's StartupWMClass.
        self.assertEqual(window_property(self.display, window, "WM_CLASS").strip(),
                         f'WM_CLASS(STRING) = "{IDENTIFIER}", "{IDENTIFIER}"')
        width, height, pixels = wm_icon(self.display, window)
        self.assertEqual((width, height), (32, 32))
        self.assertEqual(pixels, argb_from_rgba(WINDOW_ICON_PIXELS.read_bytes()),
                         "the window shows the icon drawn from the bundle's source image")


class Weston:
    """Weston's headless back end on a private socket: a real Wayland
    compositor without a screen."""

    def __init__(self):
        self.runtime_dir = pathlib.Path(tempfile.mkdtemp(prefix="lumora-weston-"))
        self.socket = self.runtime_dir / "wayland-lumora"
        self._process = None
        self._log = None

    def start(self):
        # Weston starts helper clients (the desktop shell's, an on-screen keyboard) and may end
        # before it has collected them; as their subreaper, this process collects them in stop().
        ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
        self._log = tempfile.TemporaryFile()
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "XDG_RUNTIME_DIR": str(self.runtime_dir)}
        self._process = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", "--no-config", "--idle-time=0",
             "--width=1920", "--height=1080", f"--socket={self.socket.name}"],
            env=env, stdout=self._log, stderr=self._log, start_new_session=True)
        wait_until(lambda: self.socket.exists() or self._process.poll() is not None, message="Weston's socket")
        if self._process.poll() is not None:
            self._log.seek(0)
            raise RuntimeError("Weston did not start: " + self._log.read().decode(errors="replace"))
        return self

    def stop(self):
        if self._process:
            self._end_process_group(self._process.pid)
        if self._log:
            self._log.close()
        shutil.rmtree(self.runtime_dir, ignore_errors=True)

    def _end_process_group(self, group):
        """Ends Weston and its helpers, which share its process group, and collects them all."""
        try:
            os.killpg(group, signal.SIGTERM)
        except ProcessLookupError:
            pass
        self._process.wait(10)
        deadline = time.monotonic() + 10
        while True:
            try:
                pid, _ = os.waitpid(-group, os.WNOHANG)
            except ChildProcessError:
                return
            if pid == 0:
                if time.monotonic() > deadline:
                    os.killpg(group, signal.SIGKILL)
                time.sleep(0.05)

    def env(self, base=None):
        """What a client needs to draw on this compositor, and nothing that would lead it to X."""
        env = {name: value for name, value in (base or {}).items() if name != "DISPLAY"}
        env.update({"WAYLAND_DISPLAY": str(self.socket), "GDK_BACKEND": "wayland"})
        return env


def toplevel_requests(client, request):
    """The arguments of the client's xdg_toplevel requests of one kind, from its WAYLAND_DEBUG trace."""
    return re.findall(r'xdg_toplevel@\d+\.' + request + r'\("(.*?)"\)', client.stderr)


def window_geometries(client):
    """The (width, height) of each window geometry the client gave, without shadows."""
    found = re.findall(r'xdg_surface@\d+\.set_window_geometry\(-?\d+, -?\d+, (\d+), (\d+)\)', client.stderr)
    return [(int(width), int(height)) for width, height in found]


@unittest.skipUnless(shutil.which("weston"), "Weston is not installed (scripts/install-deps.sh installs it)")
class WaylandTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.site = SiteServer(SITE_URL, TEST_CERT).start()
        cls.compositor = Weston().start()
        cls.bus = SessionBus().start()

    @classmethod
    def tearDownClass(cls):
        cls.bus.stop()
        cls.compositor.stop()
        cls.site.stop()

    def start_client(self):
        # The client's own protocol trace on its standard error shows what it asked the compositor for.
        client = Client(self.compositor, extra_env={"WAYLAND_DEBUG": "client", **self.bus.client_env()})
        self.addCleanup(client.cleanup)
        return client.start()

    def test_window_has_the_identifier_as_app_id_and_closing_it_ends_the_client(self):
        client = self.start_client()
        self.site.wait_for_report("load", timeout=30)
        wait_until(lambda: toplevel_requests(client, "set_title"), message="the window's title")
        self.assertEqual(toplevel_requests(client, "set_app_id"), [IDENTIFIER])
        self.assertEqual(toplevel_requests(client, "set_title")[-1], "Lumora")
        # The page's 1,280 pixels wide, with the title and menu bars above its 820.
        width, height = window_geometries(client)[-1]
        self.assertEqual(width, 1280)
        self.assertGreater(height, 820)

        # A later launch hands over and ends; Weston offers no activation protocol, so the window
        # cannot be raised there, but it stays.
        second = Client(self.compositor, extra_env=self.bus.client_env())
        self.addCleanup(second.cleanup)
        self.assertEqual(second.start().wait(), 0)
        self.assertIsNone(client.process.poll())

        # No input reaches a headless compositor: close through the menu, as a user would.
        self.bus.accessible(self.compositor, "activate", client.process.pid, "File", "Close Window")
        self.assertEqual(client.wait(), 0)


if __name__ == "__main__":
    unittest.main()
