#!/usr/bin/env python3
"""Cost of the page lock's hide pass in the real client, in WebKitGTK.

The client opens tests/site/bench/hide-pass.html, a page with 5,000 buttons
and links, which times the lock's passes from outside the lock (see the
page): the pass at readiness, a pass after one insertion (repeated), and a
burst of 1,000 insertions, each a separate change batch in one frame, which
must cost one pass. Figures are printed per run, then the medians.

    bench/hide_pass.py [--runs N] [--rounds N] [--elements N] [--burst N]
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
    parser.add_argument("--rounds", type=int, default=100, help="single-insertion passes timed per run")
    parser.add_argument("--elements", type=int, default=5000, help="buttons and links on the page")
    parser.add_argument("--burst", type=int, default=1000, help="insertions in the burst")
    args = parser.parse_args()

    page = "/bench/hide-pass.html?" + urllib.parse.urlencode(
        {"elements": args.elements, "rounds": args.rounds, "burst": args.burst})
    display = harness.Display().start()
    site = harness.SiteServer(harness.SITE_URL, harness.TEST_CERT).start()
    results = []
    try:
        for run in range(args.runs):
            result = harness.report_of_page(display, site, page, "hide-pass-bench")
            results.append(result)
            single, burst = result["single"], result["burst"]
            print(f"run {run + 1}: {result['elements']} buttons and links; "
                  f"readiness {result['readiness']['milliseconds']:.2f} ms; "
                  f"pass mean {single['mean']:.2f} ms, median {single['median']:.0f}, p90 {single['p90']:.0f}, "
                  f"max {single['max']:.0f}; "
                  f"burst of {burst['insertions']} in {burst['batches']} batches: "
                  f"{burst['passes']:g} pass(es), {burst['milliseconds']:.0f} ms "
                  f"(timer step {result['timerResolution']:.3f} ms)", flush=True)
    finally:
        site.stop()
        display.stop()

    median_pass = statistics.median(r["single"]["mean"] for r in results)
    median_burst = statistics.median(r["burst"]["milliseconds"] for r in results)
    passes = max(r["burst"]["passes"] for r in results)
    print()
    print(f"one pass over {args.elements} buttons and links: {median_pass:.2f} ms (median of the runs' means; "
          f"target < 5 ms)")
    print(f"burst of {args.burst} insertions in one frame: {passes:g} pass(es) at most, median {median_burst:.2f} ms "
          f"({median_burst / median_pass:.2f} x one pass; unthrottled it would be {args.burst} passes, "
          f"about {args.burst * median_pass:.0f} ms)")


if __name__ == "__main__":
    main()
