#!/usr/bin/env python3
"""Cost of caretRangeFromPoint under the page lock, in the real client.

Editors that draw their own text find the clicked character with
caretRangeFromPoint, often on every mouse move. Over text the lock's
stylesheet makes unselectable the lock asks the engine again with the element
at the point made selectable for the call; this measures that against a call
the engine answers at once (over editable text), on
tests/site/bench/caret.html.

    bench/caret_hit_test.py [--runs N] [--calls N] [--elements N]
"""

import argparse
import pathlib
import statistics
import sys
import urllib.parse

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "e2e"))

import harness  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=3, help="client runs")
    parser.add_argument("--calls", type=int, default=200, help="calls timed per kind of text and run")
    parser.add_argument("--elements", type=int, default=2000, help="elements on the page")
    args = parser.parse_args()

    page = "/bench/caret.html?" + urllib.parse.urlencode({"calls": args.calls, "elements": args.elements})
    display = harness.Display().start()
    site = harness.SiteServer(harness.SITE_URL, harness.TEST_CERT).start()
    results = []
    try:
        for run in range(args.runs):
            result = harness.report_of_page(display, site, page, "caret-bench")
            results.append(result)
            for kind in ("editable", "locked"):
                if result[kind]["found"] != result["calls"]:
                    raise SystemExit(f"run {run + 1}: {kind} text answered {result[kind]['found']} of "
                                     f"{result['calls']} calls")
            print(f"run {run + 1}: {result['elements']} elements; per call: editable text "
                  f"{result['editable']['milliseconds']:.3f} ms, locked text {result['locked']['milliseconds']:.3f} ms",
                  flush=True)
    finally:
        site.stop()
        display.stop()

    editable = statistics.median(r["editable"]["milliseconds"] for r in results)
    locked = statistics.median(r["locked"]["milliseconds"] for r in results)
    print()
    print(f"caretRangeFromPoint on a page of {results[0]['elements']} elements (medians): "
          f"{editable:.3f} ms over editable text, {locked:.3f} ms over locked text "
          f"({locked / editable:.0f} x)")


if __name__ == "__main__":
    main()
