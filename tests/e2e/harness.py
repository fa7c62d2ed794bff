"""Fixtures for the end-to-end tests: an X display with a window manager, the
stand-in site, and the real client started in a throw-away home.

Everything is checked from outside (X window properties, exit status,
standard streams) or from inside (reports the stand-in pages send to the
site server).
"""

import json
import os
import pathlib
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

TESTS_DIR = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(TESTS_DIR / "site"))

from server import SiteServer  # noqa: E402

BUILD_DIR = pathlib.Path(os.environ.get("LUMORA_BUILD_DIR", TESTS_DIR.parent / "build")).resolve()
SITE_URL = os.environ.get("LUMORA_SITE_URL", "https://127.0.0.1:48443")
TEST_CERT = os.environ.get("LUMORA_TEST_CERT", str(BUILD_DIR / "tests" / "site-cert.pem"))
IDENTIFIER = os.environ.get("LUMORA_IDENTIFIER", "cn.lumora-tech.lumora.desktop")
SCREEN = (1920, 1080)

# The running instance's socket, and the lock file beside it.
INSTANCE_SOCKET = pathlib.Path("/tmp") / (IDENTIFIER.replace(".", "_").replace("-", "_") + "_si.sock")
INSTANCE_LOCK = INSTANCE_SOCKET.with_name(INSTANCE_SOCKET.name + ".lock")


def remove_instance_files():
    """Removes what a killed client leaves in /tmp (a test may also put a directory there)."""
    for path in (INSTANCE_SOCKET, INSTANCE_LOCK):
        if path.is_dir():
            path.rmdir()
        else:
            path.unlink(missing_ok=True)


def stop_process(process, timeout=10):
    """Ends a child: asks first, kills when it does not end in time, and reaps it."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(timeout)


def descendants(pid):
    """The process ids of the process's children, their children and so on."""
    children = {}
    for entry in pathlib.Path("/proc").iterdir():
        if entry.name.isdigit():
            try:
                parent = int((entry / "stat").read_text().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                continue
            children.setdefault(parent, []).append(int(entry.name))
    found, pending = [], list(children.get(pid, []))
    while pending:
        current = pending.pop()
        found.append(current)
        pending.extend(children.get(current, []))
    return found


def running(pid):
    """Whether the process runs: it exists and is not a zombie waiting to be reaped."""
    try:
        state = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[0]
    except (OSError, IndexError):
        return False
    return state != "Z"


def end_processes(pids, grace=10):
    """Waits for the processes to end on their own, then kills what is left."""
    try:
        wait_until(lambda: not any(running(pid) for pid in pids), timeout=grace, message="the processes ended")
    except TimeoutError:
        for pid in pids:
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        wait_until(lambda: not any(running(pid) for pid in pids), timeout=5, message="the killed processes ended")


def test_run_marker():
    """The variable by which the test command finds processes a run left behind;
    every child gets it, even one started with an environment of its own."""
    marker = os.environ.get("LUMORA_TEST_RUN")
    return {"LUMORA_TEST_RUN": marker} if marker else {}


def binary(name):
    for candidate in (BUILD_DIR / name, BUILD_DIR / "tests" / name, BUILD_DIR / "bench" / name):
        if candidate.exists():
            return candidate
    raise FileNotFoundError(f"{name} is not built in {BUILD_DIR}")


def wait_until(condition, timeout=10, interval=0.05, message="condition"):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"{message} not met within {timeout} s")
        time.sleep(interval)


class Display:
    """Xvfb with openbox: a window manager is needed for focus, iconify and
    placement to behave as on a desktop."""

    def __init__(self, size=SCREEN):
        self.size = size
        self.name = None
        self._xvfb = None
        self._wm = None

    def start(self):
        read_end, write_end = os.pipe()
        self._xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{self.size[0]}x{self.size[1]}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            self.name = ":" + pipe.readline().strip()
        self._wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env(),
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: "window id" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"),
                   message="openbox running")
        return self

    def stop(self):
        for process in (self._wm, self._xvfb):
            stop_process(process)

    def env(self, base=None):
        env = dict(base or test_run_marker())
        env["DISPLAY"] = self.name
        return env

    def run(self, *command, check=False):
        result = subprocess.run(command, env=self.env(os.environ), capture_output=True, text=True, timeout=30)
        if check and result.returncode != 0:
            raise RuntimeError(f"{command} failed: {result.stderr}")
        return result.stdout

    def work_area(self):
        """(x, y, width, height) of the desktop's work area, as the window manager reports it."""
        values = self.run("xprop", "-root", "_NET_WORKAREA").split("=")[1].split(",")
        return tuple(int(v) for v in values[:4])


class SessionBus:
    """A private D-Bus session bus: the accessibility bus is started on it, so
    tests can read a client's menus and dialogs."""

    def __init__(self):
        self.address = None
        self._daemon = None
        self._runtime_dir = None

    def start(self):
        # The accessibility bus that this bus starts puts its socket in the runtime directory
        # (or in the shared ~/.cache without one): a private one keeps parallel runs apart.
        self._runtime_dir = tempfile.mkdtemp(prefix="lumora-bus-")
        self._daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                        env=dict(os.environ, XDG_RUNTIME_DIR=self._runtime_dir),
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.address = self._daemon.stdout.readline().strip()
        return self

    def stop(self):
        stop_process(self._daemon)
        if self._daemon:
            self._daemon.stdout.close()
        if self._runtime_dir:
            shutil.rmtree(self._runtime_dir, ignore_errors=True)

    def client_env(self):
        """What a client needs to expose its accessibility tree on this bus."""
        return {"DBUS_SESSION_BUS_ADDRESS": self.address, "NO_AT_BRIDGE": None}

    def accessible(self, display, *args):
        """Runs accessible.py (under the system Python, which has the AT-SPI
        bindings) and returns its JSON output."""
        env = display.env(os.environ)
        env["DBUS_SESSION_BUS_ADDRESS"] = self.address
        result = subprocess.run(["/usr/bin/python3", str(pathlib.Path(__file__).parent / "accessible.py"),
                                 *[str(a) for a in args]], env=env, capture_output=True, text=True, timeout=30)
        if result.returncode != 0:
            raise RuntimeError(f"accessible.py {args} failed: {result.stderr}")
        return json.loads(result.stdout) if result.stdout.strip() else None


class Client:
    """One run of a client binary with its own home and data directories."""

    def __init__(self, display, name="lumora", home=None, extra_env=None, args=()):
        """`name` is a program of the build, or an absolute path to one installed elsewhere."""
        self.display = display
        self.binary = pathlib.Path(name) if os.path.isabs(name) else binary(name)
        self.args = list(args)
        self.home = pathlib.Path(home) if home else pathlib.Path(tempfile.mkdtemp(prefix="lumora-home-"))
        self.extra_env = extra_env or {}
        self.process = None
        self._out = None
        self._err = None

    def env(self):
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": str(self.home),
            "XDG_DATA_HOME": str(self.home / ".local" / "share"),
            "XDG_CACHE_HOME": str(self.home / ".cache"),
            "XDG_CONFIG_HOME": str(self.home / ".config"),
            "XDG_RUNTIME_DIR": str(self.home / "runtime"),
            "NO_AT_BRIDGE": "1",
            # Xvfb renders with Mesa's llvmpipe, whose 512-bit vector code now and
            # then aborts shader compilation with an LLVM error on the web
            # process's standard error, which the tests read as the client's.
            "LP_NATIVE_VECTOR_WIDTH": "128",
            **test_run_marker(),
        }
        for variable in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "WEBKIT_DISABLE_COMPOSITING_MODE"):
            if variable in os.environ:
                env[variable] = os.environ[variable]
        (self.home / "runtime").mkdir(parents=True, exist_ok=True, mode=0o700)
        if self.display:
            env = self.display.env(env)
        env.update(self.extra_env)
        return {name: value for name, value in env.items() if value is not None}

    def start(self, cwd=None):
        self._out = tempfile.TemporaryFile()
        self._err = tempfile.TemporaryFile()
        self.process = subprocess.Popen([str(self.binary)] + self.args, env=self.env(), cwd=cwd or self.home,
                                        stdout=self._out, stderr=self._err)
        return self

    def wait(self, timeout=20):
        return self.process.wait(timeout)

    def stop(self):
        if self.process and self.process.poll() is None:
            engine = descendants(self.process.pid)
            self.process.kill()
            self.process.wait(10)
            # The engine's processes end on their own once the client is gone,
            # writing into the home as they go: wait, or they outlive its removal.
            end_processes(engine)

    def _read(self, stream):
        stream.seek(0)
        return stream.read().decode("utf-8", "replace")

    @property
    def stdout(self):
        return self._read(self._out)

    @property
    def stderr(self):
        return self._read(self._err)

    def windows(self):
        """The client's visible top-level windows."""
        output = self.display.run("xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid))
        return [int(w) for w in output.split()]

    def key(self, *keys):
        """Sends real key presses to the client's focused window."""
        self.display.run("xdotool", "key", "--clearmodifiers", *keys, check=True)

    def main_window(self, timeout=15):
        return wait_until(lambda: (self.windows() or [None])[0], timeout, message="the client's window")

    def close_window(self, window):
        """Asks the window manager to close the window, as its close button does."""
        self.display.run("wmctrl", "-i", "-c", hex(window), check=True)

    def cleanup(self):
        self.stop()
        for stream in (self._out, self._err):
            if stream:
                stream.close()
        shutil.rmtree(self.home, ignore_errors=True)


def geometry(display, window):
    """(x, y, width, height) of the window's content in root coordinates."""
    info = display.run("xwininfo", "-id", str(window))
    fields = {}
    for line in info.splitlines():
        if ":" in line:
            key, _, value = line.strip().partition(":")
            fields[key] = value.strip()
    return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
            int(fields["Width"]), int(fields["Height"]))


def window_property(display, window, name):
    return display.run("xprop", "-id", str(window), name)


def window_states(display, window):
    """The window manager's state atoms for the window, e.g. _NET_WM_STATE_HIDDEN."""
    return window_property(display, window, "_NET_WM_STATE").split("=")[-1].replace(",", " ").split()


def report_of_page(display, site, page, kind, timeout=120):
    """Runs the client on one page of the site and returns the page's report of that kind."""
    site.clear_reports()
    site.start_page = page
    client = Client(display, "lumora")
    client.start()
    try:
        return site.wait_for_report(kind, timeout=timeout)
    finally:
        client.cleanup()


class ClientTestCase(unittest.TestCase):
    """A display and the stand-in site shared by the tests of one module;
    every test starts its clients with fresh homes."""

    display = None
    site = None

    @classmethod
    def setUpClass(cls):
        cls.display = Display().start()
        cls.site = SiteServer(SITE_URL, TEST_CERT).start()

    @classmethod
    def tearDownClass(cls):
        try:
            cls.site.stop()
        finally:
            cls.display.stop()
            remove_instance_files()

    def setUp(self):
        self.site.clear_reports()
        self.site.start_page = None

    def start_client(self, name="lumora", cwd=None, **kwargs):
        client = Client(self.display, name, **kwargs)
        self.addCleanup(client.cleanup)
        return client.start(cwd=cwd)


class BusClientTestCase(ClientTestCase):
    """A ClientTestCase with a private session bus (`bus`) shared by the
    tests of one module, for clients whose menus, dialogs or tray icons the
    tests read over D-Bus."""

    bus = None

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        try:
            cls.bus = SessionBus().start()
        except Exception:
            super().tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        try:
            cls.bus.stop()
        finally:
            super().tearDownClass()
