#!/usr/bin/env python3
"""What survives a hard kill: the stand-in site's start page sets a cookie and
a local-storage value as it loads; the client is killed with SIGKILL a given
number of seconds after the page reported its load, then started again on
the same home, and the page reports what it found from the previous run.

    LUMORA_BUILD_DIR=build-test bench/durability.py [--runs N] [--delays 1 2 5] [--whole-tree]

With --whole-tree the web engine's own processes (which write the storage)
are killed at the same moment, as at a power cut or a session killed whole;
otherwise only the client is, as `kill -9 <pid>` does. Prints, per delay, how many of the runs kept the cookie and the local-storage
value. With --expect-all it exits 1 unless every run kept both (the smoke
the test command runs).
"""

import argparse
import os
import pathlib
import shutil
import signal
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "e2e"))

import harness  # noqa: E402


def one_run(display, site, delay, whole_tree):
    home = tempfile.mkdtemp(prefix="lumora-durability-")
    try:
        site.clear_reports()
        first = harness.Client(display, home=home).start()
        try:
            site.wait_for_report("load", timeout=30)
            time.sleep(delay)
            engine = harness.descendants(first.process.pid) if whole_tree else []
            first.process.kill()
            for pid in engine:
                os.kill(pid, signal.SIGKILL)
            first.process.wait(10)
        finally:
            first.stop()
        harness.remove_instance_files()

        site.clear_reports()
        second = harness.Client(display, home=home).start()
        try:
            report = site.wait_for_report("load", timeout=30)
        finally:
            second.stop()
        harness.remove_instance_files()
        return ("lumora-session=signed-in" in report["previousCookie"], report["previousStorage"] == "signed-in")
    finally:
        shutil.rmtree(home, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--delays", type=float, nargs="+", default=[1, 2, 5])
    parser.add_argument("--whole-tree", action="store_true")
    parser.add_argument("--expect-all", action="store_true")
    args = parser.parse_args()

    display = harness.Display().start()
    site = harness.SiteServer(harness.SITE_URL, harness.TEST_CERT).start()
    lost = False
    try:
        harness.remove_instance_files()
        for delay in args.delays:
            kept = [one_run(display, site, delay, args.whole_tree) for _ in range(args.runs)]
            cookies = sum(cookie for cookie, _ in kept)
            storage = sum(value for _, value in kept)
            lost = lost or cookies < args.runs or storage < args.runs
            print(f"killed {delay:g} s after load: cookie kept {cookies}/{args.runs}, "
                  f"local storage kept {storage}/{args.runs}", flush=True)
    finally:
        site.stop()
        display.stop()
    if args.expect_all and lost:
        sys.exit("site data was lost")


if __name__ == "__main__":
    main()
