#!/usr/bin/env python3
"""Start-up time and memory of the client against a bare WebKitGTK window.

Both load the stand-in site's start page. Start-up is the time from exec to
the page's load event (reported to the site server); memory is the
proportional set size summed over the whole process tree (WebKitGTK runs
separate web and network processes) once the page has loaded. Runs are
interleaved; medians and ratios are printed.

    bench/startup_memory.py [--runs N] [--build-dir DIR]
"""

import argparse
import os
import pathlib
import statistics
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "e2e"))

import harness  # noqa: E402


def process_tree(pid):
    return [pid] + harness.descendants(pid)


def pss_kib(pid):
    total = 0
    for member in process_tree(pid):
        try:
            for line in pathlib.Path(f"/proc/{member}/smaps_rollup").read_text().splitlines():
                if line.startswith("Pss:"):
                    total += int(line.split()[1])
        except OSError:
            pass
    return total


def measure(display, site, name, args, settle):
    site.clear_reports()
    client = harness.Client(display, name, args=args)
    started = time.monotonic()
    client.start()
    try:
        report = site.wait_for_report("load", timeout=30)
        startup = report["received_at"] - started
        time.sleep(settle)
        memory = pss_kib(client.process.pid)
    finally:
        client.cleanup()
    return startup, memory


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--settle", type=float, default=2.0, help="seconds after load before reading memory")
    parser.add_argument("--compositing", action="store_true",
                        help="leave accelerated compositing on (the default under Xvfb is off)")
    args = parser.parse_args()

    if not args.compositing:
        os.environ.setdefault("WEBKIT_DISABLE_COMPOSITING_MODE", "1")
    display = harness.Display().start()
    site = harness.SiteServer(harness.SITE_URL, harness.TEST_CERT).start()
    subjects = {
        "lumora": ("lumora", []),
        "bare": ("bare_window", [harness.SITE_URL + "/", harness.TEST_CERT]),
    }
    results = {key: {"startup": [], "memory": []} for key in subjects}
    try:
        for run in range(args.runs):
            for key, (name, extra) in subjects.items():
                startup, memory = measure(display, site, name, extra, args.settle)
                results[key]["startup"].append(startup)
                results[key]["memory"].append(memory)
                print(f"run {run + 1} {key:7s} start-up {startup * 1000:7.1f} ms  memory {memory / 1024:7.1f} MiB",
                      flush=True)
    finally:
        site.stop()
        display.stop()

    median = {key: {m: statistics.median(v) for m, v in r.items()} for key, r in results.items()}
    lumora, bare = median["lumora"], median["bare"]
    print()
    print(f"median start-up: lumora {lumora['startup'] * 1000:.1f} ms, bare {bare['startup'] * 1000:.1f} ms, "
          f"ratio {lumora['startup'] / bare['startup']:.3f} (target <= 1.10)")
    print(f"median memory:   lumora {lumora['memory'] / 1024:.1f} MiB, bare {bare['memory'] / 1024:.1f} MiB, "
          f"difference {(lumora['memory'] - bare['memory']) / 1024:+.1f} MiB (target <= +15 MiB)")


if __name__ == "__main__":
    main()
