#!/usr/bin/env python3
"""The page lock on real web applications, by real X input in the client.

Serves two packages from the npm registry, installed beforehand, beside the
stand-in site: a code editor that finds the clicked character with
caretRangeFromPoint (monaco-editor) and the common copy-button library
(copy-to-clipboard), on tests/site/bench/real-apps.html. It clicks, types,
drags and double-clicks in the editor, uses the Edit menu there, presses the
copy button and copies nothing, and prints what the editor and the clipboard
(read with xclip) show. Nothing is fetched here:

    npm install --prefix DIR monaco-editor copy-to-clipboard
    LUMORA_BUILD_DIR=build-test bench/real_apps.py DIR/node_modules
"""

import argparse
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "e2e"))

import harness  # noqa: E402

SITE_DIR = pathlib.Path(__file__).resolve().parent.parent / "tests" / "site"


class Clipboard:
    """The X clipboard, set and read from outside with xclip."""

    def __init__(self, display):
        self.display = display
        self.owner = None

    def put(self, text):
        self.release()
        self.owner = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard"], env=self.display.env(),
                                      stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.owner.stdin.write(text.encode())
        self.owner.stdin.close()
        harness.wait_until(lambda: self.read() == text, message="the clipboard set")

    def read(self):
        result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=self.display.env(),
                                capture_output=True, timeout=10)
        return result.stdout.decode() if result.returncode == 0 else None

    def release(self):
        if self.owner and self.owner.poll() is None:
            self.owner.terminate()
            self.owner.wait(10)


def site_root(packages):
    """The stand-in site with the two packages beside it."""
    root = pathlib.Path(tempfile.mkdtemp(prefix="lumora-real-apps-"))
    for entry in SITE_DIR.iterdir():
        (root / entry.name).symlink_to(entry)
    (root / "monaco").symlink_to(packages / "monaco-editor" / "min")
    (root / "copy-to-clipboard").symlink_to(packages / "copy-to-clipboard" / "dist")
    return root


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("packages", type=pathlib.Path, help="a node_modules folder holding both packages")
    args = parser.parse_args()

    root = site_root(args.packages.resolve())
    display = harness.Display().start()
    site = harness.SiteServer(harness.SITE_URL, harness.TEST_CERT, root=root).start()
    bus = harness.SessionBus().start()
    clipboard = Clipboard(display)
    client = None
    try:
        site.start_page = "/bench/real-apps.html"
        client = harness.Client(display, extra_env=bus.client_env()).start()
        ready = site.wait_for_report("apps-ready", timeout=60)
        window = client.main_window()
        display.run("xdotool", "windowactivate", "--sync", str(window), check=True)
        x, y, _, _ = harness.geometry(display, window)
        display.run("xdotool", "mousemove", str(x + 950), str(y + 500), check=True)
        pointer = site.wait_for_report("pointer")
        origin = (x + 950 - pointer["clientX"], y + 500 - pointer["clientY"])

        def at(column_x, line):
            """Screen point column_x pixels into the editor's line (from 1)."""
            return (round(origin[0] + ready["lines"]["left"] + column_x),
                    round(origin[1] + ready["lines"]["top"] + (line - 0.5) * ready["lineHeight"]))

        def xdotool(*arguments):
            display.run("xdotool", *map(str, arguments), check=True)

        def last(kind, field, settle=0.8):
            time.sleep(settle)
            reports = site.reports(kind)
            return reports[-1][field] if reports else None

        def step(name, outcome):
            print(f"{name:40} {outcome!r}", flush=True)

        site.clear_reports()
        xdotool("mousemove", *at(100, 2), "click", "1")
        step("click in line 2", last("selection", "range"))
        xdotool("type", "XY")
        step("typed XY", (last("content", "value") or "").splitlines()[1:2])
        xdotool("mousemove", *at(20, 1), "mousedown", "1")
        for i in range(1, 6):
            time.sleep(0.05)
            xdotool("mousemove", *at(20 + 40 * i, 1))
        xdotool("mouseup", "1")
        step("drag over line 1", last("selection", "text"))
        clipboard.put("kept")
        xdotool("key", "ctrl+c")
        step("Ctrl+C of the editor's selection", (time.sleep(0.5), clipboard.read())[1])
        xdotool("mousemove", *at(40, 3), "click", "--repeat", "2", "--delay", "80", "1")
        step("double-click in line 3", last("selection", "text"))
        bus.accessible(display, "activate", client.process.pid, "Edit", "Select All")
        step("Edit > Select All", last("selection", "range"))
        clipboard.put("kept")
        bus.accessible(display, "activate", client.process.pid, "Edit", "Copy")
        step("Edit > Copy", (time.sleep(0.8), clipboard.read())[1])
        clipboard.put("kept")
        xdotool("mousemove", origin[0] + 130, origin[1] + 30, "click", "1")
        step("copy-to-clipboard button", (site.wait_for_report("copy-button")["copied"], clipboard.read()))
        clipboard.put("kept")
        xdotool("mousemove", origin[0] + 950, origin[1] + 500, "click", "1", "key", "ctrl+c")
        step("Ctrl+C with nothing selected", (time.sleep(0.8), clipboard.read())[1])
        step("unhandled rejections", site.reports("rejection"))
    finally:
        if client:
            client.cleanup()
        clipboard.release()
        bus.stop()
        site.stop()
        display.stop()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
