"""The page lock in the real client: what a user's input does on the site's
pages (real X input), and what the site's pages see of the lock (the stand-in
pages report it)."""

import time
import unittest
import urllib.parse

from harness import BUILD_DIR, SITE_URL, TESTS_DIR, Client, ClientTestCase, geometry, wait_until

LOCK_CSS = (TESTS_DIR.parent / "page" / "lock.css").read_bytes()
LOCK_SCRIPT = BUILD_DIR / "generated" / "page" / "lock.js"
FOREIGN = "https://127.0.0.2:9"
# Keys the page reports that the tests do not press on their own.
OTHER_KEYS = {"Control", "Shift", "Alt", "Meta", "Escape"}


def tour(first, *rest):
    """The address of the first page, carrying the rest as its tour (see
    standInNext in tests/site/report.js)."""
    if not rest:
        return first
    stops = ",".join(urllib.parse.quote(page, safe="") for page in rest)
    return first + ("&" if "?" in first else "?") + urllib.parse.urlencode({"next": stops})


class ClientRunTestCase(ClientTestCase):
    """One client run shared by the tests of a class: the client starts on
    start_page, and the tests read what its pages report."""

    start_page = None
    provided = {}  # path: (body, content type), served beside the site's files

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.site.start_page = cls.start_page
        for path, (body, content_type) in cls.provided.items():
            cls.site.provide(path, body, content_type)
        cls.client = Client(cls.display).start()

    @classmethod
    def tearDownClass(cls):
        cls.client.cleanup()
        super().tearDownClass()

    def setUp(self):
        """Keeps the reports: they belong to the whole run."""

    def report(self, kind, **criteria):
        return self.site.wait_for_report(
            kind, timeout=20, where=lambda report: all(report.get(k) == v for k, v in criteria.items()))


CUSTOM_CSS = "body { color: rgb(1, 2, 3) !important; }"
CSS_OVERRIDES = [
    # (query that makes the page change things before readiness, what the
    # page says it did, texts of the style elements with the lock's id)
    ({"css": ""}, "", []),
    ({"css-missing": ""}, None, []),
    ({"css-unconvertible": ""}, "<unconvertible>", []),
    ({"css": CUSTOM_CSS}, CUSTOM_CSS, [CUSTOM_CSS]),
    ({"own-element": ""}, "<own element>", ["/* the page's own */"]),
]


class PageViewTest(ClientRunTestCase):
    """A tour through the stand-in pages in one run of the client."""

    # A confirmation dialog would block its page, so that page comes last.
    start_page = tour("/lock/checks.html", "/lock/hide.html", "/lock/no-head.xhtml", "/lock/styles.html",
                      *("/lock/css-override.html?" + urllib.parse.urlencode(query) for query, _, _ in CSS_OVERRIDES),
                      "/lock/confirm.html")

    # The checks page runs the lock script a second time: this build's text.
    provided = {"/lock/lock-script.js": (LOCK_SCRIPT.read_bytes(), "text/javascript")}

    def test_shell_scripts_run_before_the_pages_own(self):
        first = self.report("checks")["beforePageScripts"]
        self.assertEqual(first["css"].encode(), LOCK_CSS, "the stylesheet is delivered before the page runs")
        self.assertIs(first["locked"], True)
        self.assertTrue(first["openReplaced"])
        self.assertTrue(first["confirmReplaced"])

    def test_window_open_hands_web_addresses_to_the_bridge(self):
        stub = {"members": ["blur", "close", "closed", "focus", "postMessage"], "closed": False,
                "returns": {"focus": "undefined", "blur": "undefined", "close": "undefined",
                            "postMessage": "undefined"}}
        cases = {
            # case: (result, calls the bridge saw)
            "https-blank": (stub, [("openUrl", [FOREIGN + "/pay"])]),
            "http": (stub, [("openUrl", ["http://127.0.0.2:9/"])]),
            "capital-scheme": (stub, [("openUrl", ["HTTPS://127.0.0.2:9/Pay"])]),
            "mixed-case-scheme": (stub, [("openUrl", ["hTTp://127.0.0.2:9/"])]),
            "site-absolute": (stub, [("openUrl", [SITE_URL + "/lock/pay.html"])]),
            "url-object": (stub, [("openUrl", [FOREIGN + "/object"])]),
            "relative": (None, []),
            "no-scheme": (None, []),
            "mailto": (None, []),
            "no-argument": (None, []),
            "null": (None, []),
            "undefined": (None, []),
            "unconvertible": (None, []),
            "core-bridge": (stub, [("invoke", ["plugin:opener|open_url", {"url": FOREIGN + "/pay"}])]),
            "odd-answer-bridge": (stub, [("openUrl", [FOREIGN + "/pay"])]),
            "empty-bridge": (None, []),
            "throwing-bridge": (None, []),
            "no-bridge": (None, []),
        }
        checks = self.report("checks")
        self.assertEqual(set(checks["opens"]), set(cases))
        for case, (result, calls) in cases.items():
            with self.subTest(case=case):
                seen = checks["opens"][case]
                self.assertNotIn("threw", seen)
                self.assertEqual(seen["result"], result)
                self.assertEqual([(call["via"], call["args"]) for call in seen["calls"]], calls)
        self.assertTrue(checks["freshStubs"], "every call returns a new stub")

    def test_confirm_says_yes_without_asking(self):
        self.assertEqual(self.report("confirm")["results"], [True, True, True])

    def test_foreign_link_clicks_go_to_the_bridge_instead(self):
        cases = {
            # case: (cancelled, addresses handed to the bridge)
            "foreign": (True, [FOREIGN + "/page"]),
            "foreign-http": (True, ["http://127.0.0.2:9/"]),
            "foreign-capital": (True, [FOREIGN + "/Capital"]),
            "foreign-blank": (True, [FOREIGN + "/blank"]),
            "foreign-with-ctrl": (True, [FOREIGN + "/page"]),
            "foreign-nested": (True, [FOREIGN + "/nested"]),
            "shadow-foreign": (True, [FOREIGN + "/shadow"]),
            "own-host-http": (True, [SITE_URL.replace("https:", "http:", 1) + "/lock/elsewhere.html"]),
            "site-absolute": (False, []),
            "site-relative": (False, []),
            # Only the site's own origin is the site: more port digits or host
            # characters after the site address name another place.
            "site-more-port-digits": (True, [SITE_URL + "0/"]),
            "site-more-characters": (True, [SITE_URL + "@127.0.0.2:9/"]),
            "shadow-site": (False, []),
            "mailto": (False, []),
            "tel": (False, []),
            "no-href": (False, []),
            "not-a-link": (False, []),
            "foreign-empty-bridge": (True, []),
            "foreign-throwing-bridge": (True, []),
            "foreign-no-bridge": (True, []),
        }
        checks = self.report("checks")
        self.assertEqual(set(checks["clicks"]) - {"foreign-core-bridge"}, set(cases))
        for case, (cancelled, addresses) in cases.items():
            with self.subTest(case=case):
                seen = checks["clicks"][case]
                self.assertIs(seen["cancelled"], cancelled)
                self.assertEqual([(call["via"], call["args"]) for call in seen["calls"]],
                                 [("openUrl", [address]) for address in addresses])
        core = checks["clicks"]["foreign-core-bridge"]
        self.assertIs(core["cancelled"], True)
        self.assertEqual([(call["via"], call["args"]) for call in core["calls"]],
                         [("invoke", ["plugin:opener|open_url", {"url": FOREIGN + "/page"}])])
        self.assertEqual(checks["unhandledRejections"], [], "refused bridge calls stay out of the site's sight")

    def test_one_style_element_carries_the_stylesheet(self):
        checks = self.report("checks")
        self.assertEqual([(s["tag"], s["parent"]) for s in checks["styles"]], [("style", "head")])
        self.assertEqual(checks["styles"][0]["text"].encode(), LOCK_CSS, "byte for byte")
        self.assertEqual(checks["headLastChildId"], "lm-lock-css", "appended at the end of the head")

    def test_a_second_run_changes_nothing(self):
        again = self.report("second-run")
        self.assertTrue(again["loaded"], "the page ran the lock script again")
        self.assertEqual(again["counts"], {"listeners": 0, "observers": 0, "timers": 0})
        self.assertTrue(again["openKept"])
        self.assertTrue(again["confirmKept"])
        self.assertEqual(again["styles"], 1)

    def test_the_page_sees_the_stylesheet_as_delivered(self):
        # Computed -webkit-user-select (this engine has no plain user-select)
        # and overscroll-behavior, as the page reads them in the top document
        # and in a frame of the same page.
        top_document = {
            "plain": "none", "button": "none", "field": "none",
            "own-text": "none", "own-important": "text", "inside-own-important": "none",
            "inline": "none", "inline-important": "text",
            "generated::before": "none", "generated::after": "none",
            # The one difference from the stylesheet's text: the sheet in force
            # has no pseudo-element selectors (see page/lock.js), so a
            # page's own user-select on generated content shows; such content
            # cannot be selected either way.
            "own-pseudo::before": "text", "own-pseudo-important::after": "text",
            "body": "none", "root": "auto",
        }
        in_frame = {name: "text" for name in top_document} | {"body": "auto", "root": "auto"}
        styles = self.report("styles")
        for moment in ("atReadiness", "atLoad"):
            with self.subTest(moment=moment):
                seen = styles[moment]
                self.assertEqual(seen["css"].encode(), LOCK_CSS)
                element = seen["element"]
                self.assertEqual(element.pop("text").encode(), LOCK_CSS, "byte for byte")
                self.assertEqual(element, {"tag": "style", "parent": "head", "last": True, "attributes": ["id"],
                                           "disabled": False, "media": "", "inStyleSheets": True,
                                           "selectors": ["*", "body"]})
                computed = {name: value.split()[0] for name, value in seen["computed"].items()}
                self.assertEqual(computed, top_document)
        self.assertFalse(styles["frame"]["element"])
        self.assertEqual({name: value.split()[0] for name, value in styles["frame"]["computed"].items()}, in_frame)

    def test_frames_get_neither_script(self):
        frame = self.report("checks")["frame"]
        self.assertEqual(frame, {"locked": "undefined", "css": "undefined", "openNative": True,
                                 "confirmNative": True, "styleElement": False, "payDisplay": ""})

    def test_shell_only_items_are_hidden(self):
        hidden, shown = "none", ""
        cases = [
            # (element, at readiness, after the retries, after a late insertion)
            ("pay", hidden, hidden, hidden),
            ("pay-spaced", hidden, hidden, hidden),
            ("pay-in-sentence", hidden, hidden, hidden),
            ("alipay-only", shown, shown, shown),
            ("pay-split", hidden, hidden, hidden),
            ("pay-link", hidden, hidden, hidden),
            ("pay-role", hidden, hidden, hidden),
            ("pay-role-span", hidden, hidden, hidden),
            ("pay-no-role", shown, shown, shown),
            ("pay-other-role", shown, shown, shown),
            ("pay-wrapper", hidden, hidden, hidden),
            ("pay-wrapped", hidden, hidden, hidden),
            ("help-h5", hidden, hidden, hidden),
            ("help-help", hidden, hidden, hidden),
            ("help-schemeless", hidden, hidden, hidden),
            ("help-longer-path", hidden, hidden, hidden),
            ("help-other-path", shown, shown, shown),
            ("help-capital-host", shown, shown, shown),
            ("other-domain", shown, shown, shown),
            # Labelled in place at readiness: no child-list change, so only a retry sees it.
            ("in-place", shown, hidden, hidden),
            # Labelled in place after the retries: the next child-list change covers it.
            ("late-in-place", shown, shown, hidden),
            # Shown again by the page after the retries: the next pass hides it again.
            ("shown-again", hidden, hidden, hidden),
            ("late-pay", None, None, hidden),
            ("late-wrapper", None, None, hidden),
            ("late-wrapped", None, None, hidden),
            ("late-other", None, None, shown),
        ]
        seen = self.report("hide")
        for element, *expected in cases:
            with self.subTest(element=element):
                self.assertEqual([seen[stage].get(element) for stage in ("ready", "afterRetries", "afterInsertion")],
                                 expected)

    def test_a_document_without_a_head_gets_the_style_on_its_root(self):
        seen = self.report("no-head")
        self.assertIs(seen["head"], False)
        self.assertEqual((seen["styles"], seen["parent"], seen["lastChildOfRoot"]), (1, "html", True))
        self.assertEqual(seen["text"].encode(), LOCK_CSS)
        self.assertEqual(seen["userSelect"], "none", "the rules apply there too")

    def test_the_style_element_carries_what_the_page_left(self):
        for _, css, styles in CSS_OVERRIDES:
            with self.subTest(css=css):
                seen = self.report("css-override", css=css)
                self.assertEqual(seen["styles"], styles)
                self.assertEqual(seen["payDisplay"], "none", "the hide passes run all the same")
        self.assertEqual(self.report("css-override", css=CUSTOM_CSS)["color"], "rgb(1, 2, 3)")


class InputTest(ClientRunTestCase):
    """Real X input on one page of the site, as a user gives it."""

    start_page = "/lock/input.html"

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.layout = cls.site.wait_for_report("layout")
        cls.window = cls.client.main_window()
        cls.display.run("xdotool", "windowactivate", "--sync", str(cls.window), check=True)
        # The page's origin on the screen: point somewhere and ask the page.
        x, y, _, _ = geometry(cls.display, cls.window)
        cls.display.run("xdotool", "mousemove", str(x + 300), str(y + 600), check=True)
        pointer = cls.site.wait_for_report("pointer")
        cls.origin = (x + 300 - pointer["clientX"], y + 600 - pointer["clientY"])
        # A click on an empty spot gives the page the keyboard focus.
        cls.xdotool("click", "1")

    def setUp(self):
        self.site.clear_reports()

    @classmethod
    def xdotool(cls, *arguments):
        cls.display.run("xdotool", *map(str, arguments), check=True)

    def point(self, x, y):
        """Screen coordinates of a point given in the page's coordinates."""
        return round(self.origin[0] + x), round(self.origin[1] + y)

    def centre(self, name):
        box = self.layout[name]
        return self.point((box["left"] + box["right"]) / 2, (box["top"] + box["bottom"]) / 2)

    def drag(self, start, end, steps=10):
        # Paced like a hand: a slow (sanitizer) build must see the press before the moves.
        self.xdotool("mousemove", *start, "mousedown", "1")
        time.sleep(0.2)
        for step in range(1, steps + 1):
            self.xdotool("mousemove", start[0] + (end[0] - start[0]) * step // steps,
                         start[1] + (end[1] - start[1]) * step // steps)
            time.sleep(0.05)
        self.xdotool("mouseup", "1")

    def test_zoom_and_developer_tool_shortcuts_are_cancelled(self):
        cases = [
            # (keys pressed, key the page sees, cancelled)
            ("ctrl+plus", "+", True),
            ("ctrl+KP_Add", "+", True),
            ("ctrl+minus", "-", True),
            ("ctrl+equal", "=", True),
            ("ctrl+0", "0", True),
            ("ctrl+shift+i", "I", True),
            ("ctrl+shift+j", "J", True),
            ("ctrl+shift+c", "C", True),
            ("F12", "F12", True),
            ("ctrl+shift+k", "K", False),
            ("ctrl+i", "i", False),
            ("shift+i", "I", False),
            ("0", "0", False),
        ]
        for keys, _, _ in cases:
            self.xdotool("key", keys)

        def pressed():
            reports = [r for r in self.site.reports("key") if r["key"] not in OTHER_KEYS]
            return sorted(reports, key=lambda r: r["sequence"]) if len(reports) >= len(cases) else None
        reports = wait_until(pressed, message="every key reported")
        for (keys, key, cancelled), report in zip(cases, reports):
            with self.subTest(keys=keys):
                self.assertEqual((report["key"], report["defaultPrevented"]), (key, cancelled))

    def test_ctrl_wheel_is_cancelled_and_a_plain_wheel_scrolls(self):
        self.xdotool("mousemove", *self.centre("panel"))
        for ctrl in (True, False):
            with self.subTest(ctrl=ctrl):
                self.site.clear_reports()
                if ctrl:
                    self.xdotool("keydown", "ctrl", "click", "5", "keyup", "ctrl")
                else:
                    self.xdotool("click", "5")
                wheel = self.site.wait_for_report("wheel")
                self.assertEqual((wheel["ctrlKey"], wheel["defaultPrevented"]), (ctrl, ctrl))
                self.assertEqual(wheel["panelScrolledBy"] > 0, not ctrl, "a cancelled wheel scrolls nothing")

    def test_a_plain_wheel_scrolls_the_page(self):
        # WebKitGTK stops wheel scrolling of the whole page when the root
        # element has any overscroll-behavior but auto; the stylesheet keeps
        # that declaration on body for this reason.
        self.xdotool("mousemove", *self.point(300, 600), "click", "5")
        wheel = self.site.wait_for_report("wheel")
        self.assertFalse(wheel["defaultPrevented"])
        self.assertGreater(wheel["pageScrolledBy"], 0)

    def test_right_click_opens_no_context_menu(self):
        self.addCleanup(self.xdotool, "key", "Escape")
        self.xdotool("mousemove", *self.point(300, 600), "click", "3")
        self.assertTrue(self.site.wait_for_report("contextmenu")["defaultPrevented"])
        time.sleep(0.5)
        self.assertEqual(self.client.windows(), [self.window], "no menu window appeared")

    def test_dragging_over_text_selects_nothing(self):
        text = self.layout["text"]
        self.drag(self.point(text["left"] + 2, text["top"] + 10), self.point(text["right"] - 2, text["bottom"] - 10))
        self.assertEqual(self.site.wait_for_report("mouseup")["selection"], "")

    def test_an_image_cannot_be_dragged(self):
        self.addCleanup(self.xdotool, "key", "Escape")
        start = self.centre("picture")
        # Under Xvfb the engine now and then starts no drag from a gesture at all;
        # the gesture is tried again, and a drag must start in the end.
        for attempt in range(3):
            self.site.clear_reports()
            self.drag(start, (start[0] + 200, start[1] + 150))
            try:
                dragstart = self.site.wait_for_report("dragstart", timeout=5)
                break
            except TimeoutError:
                if attempt == 2:
                    raise
                self.site.wait_for_report("mouseup")
        self.assertTrue(dragstart["defaultPrevented"])
        # A drag in progress would take the button release for itself.
        self.assertEqual(self.site.wait_for_report("mouseup")["dragEvents"], 0)

    def test_a_click_on_a_foreign_link_stays_on_the_site(self):
        self.xdotool("mousemove", *self.centre("foreign"), "click", "1")
        seen = self.site.wait_for_report("foreign-click")
        self.assertTrue(seen["defaultPrevented"])
        self.assertEqual(seen["calls"], [{"via": "openUrl", "args": [FOREIGN + "/from-input"]}])


if __name__ == "__main__":
    unittest.main()
