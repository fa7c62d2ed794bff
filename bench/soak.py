#!/usr/bin/env python3
"""Soak: long runs of what the client does over and over, each with the
property that must hold at its end.

  calls       SOAK_CALLS bridge calls (default 20,000), one after another,
              from a local page of the test host; memory (proportional set
              size of the client process; the engine's processes are printed
              too) after the first 1,000 and at the end must differ by less
              than 5 MB.
  handovers   HANDOVERS later launches (default 1,000) handed over to a
              running client: each ends with status 0, the one window stays,
              and the client's memory after the first 100 and at the end
              differ by less than 5 MB.
  media       MEDIA_CYCLES cycles (default 10,000) of making and closing an
              image, a menu with a submenu and an icon item showing that
              image, from a local page of the test host; every cycle works,
              the page's resource table is empty at the end, and the
              client's memory after the first 1,000 and at the end differ by
              less than 5 MB.
  kills       KILLS kills of the web content processes (default 20): the
              page reloads with the lock every time, in the same window.

    LUMORA_BUILD_DIR=build-test bench/soak.py [--calls N] [--media N] [--handovers N] [--kills N] [--only NAME]

Exits 1 when a property fails. The test command runs a short smoke of each.
"""

import argparse
import json
import os
import pathlib
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "e2e"))

import harness  # noqa: E402
from startup_memory import pss_kib  # noqa: E402

BENCH = pathlib.Path(__file__).resolve().parent
HOST_SCRIPTS = BENCH.parent / "tests" / "host" / "scripts"
LIMIT_KIB = 5 * 1024


def own_pss_kib(pid):
    """Proportional set size of the one process (the client's, where calls
    and hand-overs are handled), without the engine's processes, whose caches
    and script heap come and go by tens of MB."""
    for line in pathlib.Path(f"/proc/{pid}/smaps_rollup").read_text().splitlines():
        if line.startswith("Pss:"):
            return int(line.split()[1])
    return 0


def memory(pid, settle=1.5):
    """(the client's own, the whole tree's) once things have had a moment to settle."""
    time.sleep(settle)
    return own_pss_kib(pid), pss_kib(pid)


def describe(warm, final):
    return (f"client {warm[0] / 1024:.1f} -> {final[0] / 1024:.1f} MB ({(final[0] - warm[0]) / 1024:+.2f}), "
            f"whole tree {warm[1] / 1024:.1f} -> {final[1] / 1024:.1f} MB ({(final[1] - warm[1]) / 1024:+.2f})")


def run_page(display, site, page, count_name, count, warm_event, end_event, timeout):
    """Runs one soak page in the test host: memory once the page reports it is
    warm, then again at its end. Returns the end report, both memory readings
    and the seconds between them."""
    site.clear_reports()
    script = pathlib.Path(tempfile.mkdtemp(prefix="soak-")) / page
    script.write_text(f"var REPORT_URL = {json.dumps(harness.SITE_URL + '/report')};\n"
                      f"var {count_name} = {count};\n" + (HOST_SCRIPTS / "report.js").read_text()
                      + (BENCH / "pages" / page).read_text())
    host = harness.Client(display, "vinca_test_host", args=[
        "--label", "main", "--app", "/index.html", "--script", str(script),
        "--trust", "127.0.0.1", harness.TEST_CERT]).start()
    try:
        site.wait_for_report(warm_event, timeout=timeout)
        warm = memory(host.process.pid, settle=0.5)  # the page waits 2 s before going on
        started = time.monotonic()
        end = site.wait_for_report(end_event, timeout=max(timeout, count / 10))
        elapsed = time.monotonic() - started
        final = memory(host.process.pid)
    finally:
        host.cleanup()
        script.unlink()
        script.parent.rmdir()
    return end, warm, final, elapsed


def soak_calls(display, site, count):
    end, warm, final, elapsed = run_page(display, site, "soak_calls.js", "SOAK_CALLS", count,
                                         "soak-warm", "soak-end", 120)
    print(f"calls: {end['calls']} calls, {end['failures']} failed, {(end['calls'] - 1000) / elapsed:.0f}/s; "
          f"memory after 1,000 and at the end: {describe(warm, final)}")
    return end["failures"] == 0 and final[0] - warm[0] < LIMIT_KIB


def soak_media(display, site, count):
    end, warm, final, elapsed = run_page(display, site, "soak_media.js", "SOAK_CYCLES", count,
                                         "soak-media-warm", "soak-media-end", 300)
    print(f"media: {end['cycles']} cycles, {end['failures']} failed, {(end['cycles'] - 1000) / elapsed:.0f}/s, "
          f"{end['resources']} resources left; memory after 1,000 and at the end: {describe(warm, final)}")
    return end["failures"] == 0 and end["resources"] == 0 and final[0] - warm[0] < LIMIT_KIB


def soak_handovers(display, site, count):
    site.clear_reports()
    first = harness.Client(display).start()
    ok = True
    try:
        window = first.main_window()
        site.wait_for_report("load")
        warm = None
        for index in range(count):
            launch = harness.Client(display, home=first.home, args=[f"--n={index}"])
            launch.start()
            status = launch.wait(30)
            if status != 0 or launch.stderr:
                print(f"handovers: launch {index} ended with {status}: {launch.stderr!r}")
                ok = False
            launch.process = None  # its home is the first's: keep it
            if index + 1 == min(100, count):
                warm = memory(first.process.pid)
        final = memory(first.process.pid)
        windows = first.windows()
        alive = first.process.poll() is None
        print(f"handovers: {count} launches handed over; the instance {'runs' if alive else 'ended'} with "
              f"{len(windows)} window(s); memory after 100 and at the end: {describe(warm, final)}")
        ok = ok and alive and windows == [window] and final[0] - warm[0] < LIMIT_KIB
        first.close_window(window)
        first.wait(20)
    finally:
        first.cleanup()
        harness.remove_instance_files()
    return ok


def soak_kills(display, site, count):
    site.clear_reports()
    client = harness.Client(display).start()
    reloaded = 0
    try:
        window = client.main_window()
        site.wait_for_report("load")
        for _ in range(count):
            # All of them: the engine may keep a spare content process besides the page's.
            web_processes = harness.wait_until(lambda: subprocess.run(
                ["pgrep", "-P", str(client.process.pid), "-f", "WebKitWebProcess"],
                capture_output=True, text=True).stdout.split(), message="the content process")
            site.clear_reports()
            for pid in web_processes:
                os.kill(int(pid), signal.SIGKILL)
            report = site.wait_for_report("load", timeout=30)
            reloaded += report["locked"] and report["lockCss"] == "string"
        same_window = client.windows() == [window]
        print(f"kills: {count} kills of the content process, reloaded with the lock {reloaded} times, "
              f"{'the same window' if same_window else 'the window changed'}")
        client.close_window(window)
        client.wait(20)
    finally:
        client.cleanup()
        harness.remove_instance_files()
    return reloaded == count and same_window


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--calls", type=int, default=20000)
    parser.add_argument("--handovers", type=int, default=1000)
    parser.add_argument("--media", type=int, default=10000)
    parser.add_argument("--kills", type=int, default=20)
    parser.add_argument("--only", choices=["calls", "media", "handovers", "kills"], nargs="+")
    args = parser.parse_args()

    display = harness.Display().start()
    site = harness.SiteServer(harness.SITE_URL, harness.TEST_CERT).start()
    results = {}
    try:
        harness.remove_instance_files()
        if args.only is None or "calls" in args.only:
            results["calls"] = soak_calls(display, site, max(args.calls, 1001))
        if args.only is None or "media" in args.only:
            results["media"] = soak_media(display, site, max(args.media, 1001))
        if args.only is None or "handovers" in args.only:
            results["handovers"] = soak_handovers(display, site, args.handovers)
        if args.only is None or "kills" in args.only:
            results["kills"] = soak_kills(display, site, args.kills)
    finally:
        site.stop()
        display.stop()
    failed = [name for name, ok in results.items() if not ok]
    if failed:
        sys.exit("soak failed: " + ", ".join(failed))


if __name__ == "__main__":
    main()
