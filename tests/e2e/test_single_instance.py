"""The single-instance guard with the real client: a later launch hands over
to the running instance and ends, whatever the timing, whatever was left
behind, and whatever else is connected to the instance socket."""

import os
import pathlib
import socket
import subprocess
import tempfile
import threading
import unittest

from harness import (INSTANCE_LOCK, INSTANCE_SOCKET, ClientTestCase, binary, geometry, remove_instance_files,
                     stop_process, wait_until, window_property)


# Listens on the path given, as whoever runs it; says "listening", then
# accepts one connection and prints how many bytes came on it.
FOREIGN_LISTENER = """
import socket, sys
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
server.listen()
print("listening", flush=True)
server.settimeout(30)
connection, _ = server.accept()
connection.settimeout(30)
total = 0
while chunk := connection.recv(65536):
    total += len(chunk)
print(total, flush=True)
"""


def waiting_at_gate(pid):
    """Whether the process has the gate FIFO open, waiting for its line."""
    try:
        return any(os.readlink(fd).endswith("/gate") for fd in pathlib.Path(f"/proc/{pid}/fd").iterdir())
    except FileNotFoundError:
        return False


def active_window(display):
    """The window the window manager reports as active; 0 for none."""
    value = display.run("xprop", "-root", "_NET_ACTIVE_WINDOW").partition("#")[2].split(",")[0].strip()
    return int(value, 16) if value else 0


def is_minimised(display, window):
    return "_NET_WM_STATE_HIDDEN" in window_property(display, window, "_NET_WM_STATE")


def has_focus(display, window):
    """Shown, active, and holding the X keyboard focus."""
    return (not is_minimised(display, window) and active_window(display) == window
            and display.run("xdotool", "getwindowfocus").strip() == str(window))


class SingleInstanceTest(ClientTestCase):

    def setUp(self):
        super().setUp()
        remove_instance_files()
        self.addCleanup(remove_instance_files)

    def start_running_instance(self):
        client = self.start_client()
        window = client.main_window()
        self.site.wait_for_report("load")
        return client, window

    def hand_over(self, **kwargs):
        """Launches the client again: it must end at once with status 0 and print nothing."""
        launch = self.start_client(**kwargs)
        self.assertEqual(launch.wait(10), 0)
        self.assertEqual((launch.stdout, launch.stderr), ("", ""), "a launch that hands over prints nothing")
        return launch

    def lumora_windows(self):
        return self.display.run("xdotool", "search", "--onlyvisible", "--name", "^Lumora$").split()

    def put_away(self, window, how):
        if how == "minimised":
            self.display.run("xdotool", "windowminimize", str(window), check=True)
            wait_until(lambda: is_minimised(self.display, window) and active_window(self.display) != window,
                       message="the window minimised")
        else:
            other = subprocess.Popen(["xmessage", "another program"], env=self.display.env(os.environ),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.addCleanup(other.wait, 10)
            self.addCleanup(other.kill)
            wait_until(lambda: active_window(self.display) not in (0, window), message="another window active")

    def test_a_later_launch_brings_the_running_window_back(self):
        first, window = self.start_running_instance()
        place = geometry(self.display, window)
        self.site.clear_reports()
        odd_arguments = ["--new-window", "https://127.0.0.2:9/", b"\xff\xfe not UTF-8", ""]
        cases = [
            ("minimised", {}),
            ("behind another window", {}),
            ("minimised", {"cwd": "/", "args": odd_arguments}),
            ("behind another window", {"cwd": tempfile.gettempdir(), "args": odd_arguments}),
        ]
        for how, launch in cases:
            with self.subTest(how=how, launch=launch):
                self.put_away(window, how)
                self.hand_over(**launch)
                wait_until(lambda: has_focus(self.display, window), message="the window restored and focused")

        # Nothing else changed: the same one window, in its place, on the page it had.
        self.assertIsNone(first.process.poll())
        self.assertEqual(self.lumora_windows(), [str(window)])
        self.assertEqual(geometry(self.display, window), place)
        self.assertEqual(self.site.reports("load"), [], "the page was not loaded again")

    def test_twenty_launches_at_once_leave_one_instance(self):
        gate = pathlib.Path(tempfile.mkdtemp(prefix="lumora-gate-")) / "gate"
        os.mkfifo(gate)
        self.addCleanup(gate.parent.rmdir)
        self.addCleanup(gate.unlink)
        env = {
            "LD_PRELOAD": str(binary("libconnect_gate.so")),
            "LUMORA_CONNECT_GATE": str(gate),
            # In a sanitizer build the gate is preloaded ahead of the sanitizer's runtime.
            "ASAN_OPTIONS": ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0"])),
        }
        launches = [self.start_client(extra_env=env) for _ in range(20)]

        # Each launch waits at its first look for the socket. Held open for
        # reading and writing, the FIFO neither blocks this process nor leaves
        # a launch that arrives late without its line.
        writer = os.open(gate, os.O_RDWR)
        self.addCleanup(os.close, writer)
        wait_until(lambda: all(waiting_at_gate(launch.process.pid) for launch in launches), timeout=90,
                   interval=0.1, message="every launch at the gate")
        os.write(writer, b"\n" * len(launches))
        try:
            wait_until(lambda: sum(launch.process.poll() is not None for launch in launches) >= 19,
                       timeout=30, interval=0.1, message="19 launches ended")
        except TimeoutError:
            pass

        running = [launch for launch in launches if launch.process.poll() is None]
        ended = [launch for launch in launches if launch.process.poll() is not None]
        self.assertEqual(len(running), 1, "exactly one instance keeps running")
        for launch in ended:
            self.assertEqual(launch.process.returncode, 0)
            self.assertEqual((launch.stdout, launch.stderr), ("", ""))
        running[0].main_window()
        self.assertEqual(len(self.lumora_windows()), 1)

    def test_a_killed_instance_leaves_a_socket_that_the_next_launch_replaces(self):
        first, _ = self.start_running_instance()
        first.process.kill()
        first.process.wait(10)
        self.assertTrue(INSTANCE_SOCKET.is_socket(), "a killed instance leaves its socket behind")

        self.site.clear_reports()
        second, window = self.start_running_instance()
        self.put_away(window, "minimised")
        self.hand_over()
        wait_until(lambda: has_focus(self.display, window), message="the new instance's window focused")

    def test_a_removed_socket_file_is_made_again_and_the_next_launch_hands_over(self):
        first, window = self.start_running_instance()
        INSTANCE_SOCKET.unlink()
        wait_until(INSTANCE_SOCKET.is_socket, message="the socket made again")
        self.put_away(window, "minimised")
        self.hand_over()
        wait_until(lambda: has_focus(self.display, window), message="the window restored and focused")
        self.assertEqual(self.lumora_windows(), [str(window)])

    def test_a_normal_end_removes_the_socket(self):
        first, window = self.start_running_instance()
        self.assertTrue(INSTANCE_SOCKET.is_socket())
        first.close_window(window)
        self.assertEqual(first.wait(), 0)
        self.assertFalse(INSTANCE_SOCKET.exists())
        self.assertFalse(INSTANCE_LOCK.exists())

    def test_stalled_and_flooding_clients_do_not_block_the_next_hand_over(self):
        _, window = self.start_running_instance()
        self.put_away(window, "minimised")

        stalled = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.addCleanup(stalled.close)
        stalled.connect(str(INSTANCE_SOCKET))
        stalled.sendall(b"/half a message")
        flood = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.addCleanup(flood.close)
        flood.connect(str(INSTANCE_SOCKET))
        outcome = {}

        def send_100_mb():
            try:
                flood.sendall(bytes(100 * 1024 * 1024))
                outcome["flood"] = "all of it taken"
            except OSError as error:
                outcome["flood"] = error

        sender = threading.Thread(target=send_100_mb)
        sender.start()
        self.hand_over()
        wait_until(lambda: has_focus(self.display, window), timeout=20, message="the window restored and focused")
        sender.join(30)

        self.assertIsInstance(outcome.get("flood"), (BrokenPipeError, ConnectionResetError),
                              "the instance stopped reading the flood and dropped it")
        stalled.settimeout(10)
        self.assertEqual(stalled.recv(1), b"", "the stalled client was dropped")

    def test_another_users_listener_gets_nothing_and_the_launch_runs_unguarded(self):
        if os.geteuid() != 0:
            self.skipTest("needs root to act as another user")
        listener = subprocess.Popen(["/usr/bin/python3", "-c", FOREIGN_LISTENER, str(INSTANCE_SOCKET)], user="nobody",
                                    group="nogroup", extra_groups=[], stdout=subprocess.PIPE, text=True)
        self.addCleanup(listener.stdout.close)
        self.addCleanup(stop_process, listener)
        self.assertEqual(listener.stdout.readline(), "listening\n")

        client = self.start_client(args=["--token=not-for-strangers"])
        client.main_window()
        self.assertEqual(listener.stdout.readline(), "0\n", "the other user's listener got nothing")
        self.assertEqual(client.stderr, "lumora: running without the single-instance guard: "
                                        f"{INSTANCE_SOCKET} belongs to another user\n")

    def test_runs_on_unguarded_where_the_socket_cannot_be_made(self):
        INSTANCE_SOCKET.mkdir()
        first = self.start_client()
        first.main_window()
        second = self.start_client()
        second.main_window()
        self.assertEqual(len(self.lumora_windows()), 2, "without a guard a later launch is not handed over")


if __name__ == "__main__":
    unittest.main()
