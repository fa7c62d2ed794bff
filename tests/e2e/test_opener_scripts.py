"""The opener's page scripts in a real engine: the click-intercept script and
the opener namespace, run by the vinca test host. The click script's calls go
through the real bridge to a recording stand-in of the opener, which prints
each call's arguments."""

import json

import pathlib
import shutil
import tempfile
import unittest

from harness import SITE_URL, TEST_CERT, ClientTestCase, geometry, wait_until

SOURCE_DIR = pathlib.Path(__file__).resolve().parents[2]
OPENER_JS = SOURCE_DIR / "plugins" / "opener" / "js"
SCRIPTS = pathlib.Path(__file__).resolve().parent / "scripts"


def plugin_script(path):
    """A plug-in's page script as the framework installs it."""
    return "(function () { " + path.read_text() + " })();"


def host_args(test, page, scripts):
    """Test host arguments: a page of the stand-in site with these initialization scripts, in order."""
    folder = pathlib.Path(tempfile.mkdtemp(prefix="opener-scripts-"))
    test.addCleanup(shutil.rmtree, folder, True)
    args = ["--external", SITE_URL + page, "--trust", "127.0.0.1", TEST_CERT]
    for index, text in enumerate(scripts):
        path = folder / f"{index}.js"
        path.write_text(text)
        args += ["--script", str(path)]
    return args


class ClickInterceptTest(ClientTestCase):

    def start_host(self, *scripts):
        host = self.start_client("vinca_test_host", args=host_args(self, "/opener_links.html", scripts) + [
            "--recording-opener", "--open-url-everywhere"])
        self.host = host
        window = host.main_window()
        ready = self.site.wait_for_report("ready")
        # The page's four synthetic clicks report before it is ready, though their reports may arrive later.
        synthetic = wait_until(lambda: len(self.site.reports("click")) == 4 and self.site.reports("click"),
                               message="the synthetic clicks' reports")
        # Let the window manager finish placing the window before clicking into it.
        wait_until(lambda: self.display.run("xdotool", "getactivewindow").strip() == str(window),
                   message="the host's window is active")
        # The page sits below the window's menu bar.
        top = geometry(self.display, window)[3] - ready["innerHeight"]
        centres = {name: [x, y + top] for name, (x, y) in ready["centres"].items()}
        return window, centres, synthetic

    def click(self, window, centre, button=1, keys=()):
        """Real X input: move to the element's centre, hold the keys, click."""
        command = ["xdotool", "mousemove", "--window", str(window), str(centre[0]), str(centre[1])]
        for key in keys:
            command += ["keydown", key]
        command += ["click", str(button)]
        for key in reversed(keys):
            command += ["keyup", key]
        self.site.clear_reports()
        self.display.run(*command, check=True)
        return self.site.wait_for_report("click")

    def opener_calls(self, count):
        """The first count calls that reached the opener, waiting for them."""
        def calls():
            lines = [line for line in self.host.stdout.splitlines() if line.startswith("opener ")]
            return len(lines) >= count and lines
        lines = wait_until(calls, message=f"{count} calls at the opener") if count else []
        return [(line.split(" ", 2)[1], json.loads(line.split(" ", 2)[2])) for line in lines]

    def test_links_meant_for_a_new_window_go_to_the_opener(self):
        window, centres, _ = self.start_host(plugin_script(OPENER_JS / "opener_click.js"))

        def opened(url):
            return [("open_url", {"json": {"url": url}})]

        cases = [
            # (element, button, keys, calls)
            ("blank-https", 1, (), opened("https://127.0.0.2:9/blank?q=a%20b")),
            ("blank-same", 1, (), opened(SITE_URL + "/same#part")),
            ("blank-mailto", 1, (), opened("mailto:ada@example.org")),
            ("plain-https", 1, ("ctrl",), opened("https://127.0.0.2:9/plain")),
            ("plain-https", 1, ("shift",), opened("https://127.0.0.2:9/plain")),
            ("plain-tel", 1, ("ctrl",), opened("tel:+8610123")),
            ("shadow-host", 1, (), opened("https://127.0.0.2:9/around-shadow")),
            ("shadow-holder", 1, (), opened("https://127.0.0.2:9/in-shadow")),
            ("plain-https", 1, (), []),
            ("plain-tel", 1, (), []),
            ("blank-ftp", 1, (), []),
            ("blank-broken", 1, (), []),
            ("blank-prevented", 1, (), []),
            ("blank-https", 2, (), []),
        ]
        # The page's synthetic plain click on "blank-https" was taken over before these.
        expected = opened("https://127.0.0.2:9/blank?q=a%20b")
        for element, button, keys, calls in cases:
            with self.subTest(element=element, button=button, keys=keys):
                report = self.click(window, centres[element], button, keys)
                self.assertEqual(report["id"], element)
                self.assertEqual(report["keys"], list(keys), "the modifier keys reached the page")
                # A taken-over click is cancelled; one left alone keeps its default (the page's own
                # handler cancels the prevented one).
                self.assertEqual(report["prevented"], bool(calls) or element == "blank-prevented")
                expected += calls
                self.assertEqual(self.opener_calls(len(expected)), expected)
        self.assertEqual(self.opener_calls(len(expected)), expected, "nothing else reached the opener")

    def test_meta_alt_and_other_buttons_are_left_alone(self):
        _, _, synthetic = self.start_host(plugin_script(OPENER_JS / "opener_click.js"))
        outcome = sorted((tuple(r["keys"]), r["button"], r["prevented"]) for r in synthetic)
        self.assertEqual(outcome, [((), 0, True), ((), 1, False), (("alt",), 0, False), (("meta",), 0, False)])
        self.assertEqual(self.opener_calls(1), [("open_url", {"json": {"url": "https://127.0.0.2:9/blank?q=a%20b"}})])

    def test_without_the_script_no_click_is_taken_over(self):
        window, centres, _ = self.start_host()
        report = self.click(window, centres["blank-https"])
        self.assertFalse(report["prevented"])
        self.assertEqual(self.opener_calls(0), [])
        self.assertNotIn("opener ", self.host.stdout)


class OpenerNamespaceTest(ClientTestCase):

    def run_page(self, *scripts):
        self.start_client("vinca_test_host", args=host_args(self, "/opener_api.html", scripts))
        return self.site.wait_for_report("opener-api")

    def test_the_namespace_wraps_core_invoke(self):
        report = self.run_page((SCRIPTS / "core_recorder.js").read_text(), (OPENER_JS / "opener_api.js").read_text())
        self.assertEqual(report["calls"], [
            ["plugin:opener|open_url", '{"url":"https://127.0.0.2:9/"}'],
            ["plugin:opener|open_url", '{"url":"mailto:a@example.org","with":"firefox"}'],
            ["plugin:opener|open_path", '{"path":"/tmp/a"}'],
            ["plugin:opener|reveal_item_in_dir", '{"paths":["/tmp/a"]}'],
            ["plugin:opener|reveal_item_in_dir", '{"paths":["/tmp/a","/tmp/b"]}'],
            ["plugin:opener|open_url", '{"url":"ftp://127.0.0.2/"}'],
        ])
        self.assertEqual(report["results"], {
            "openUrl": "undefined", "openPath": "undefined", "revealItemInDir": "answer to reveal_item_in_dir",
            "refused": "rejected: Not allowed to open url ftp://127.0.0.2/"})
        self.assertEqual(report["members"], ["openPath", "openUrl", "revealItemInDir"])
        self.assertTrue(report["global"], "__VINCA_PLUGIN_OPENER__ is the same object")
        self.assertTrue(report["readOnly"])
        self.assertTrue(report["frozen"])


if __name__ == "__main__":
    unittest.main()
