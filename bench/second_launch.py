#!/usr/bin/env python3
"""Wall time of a second launch, from exec to exit, against a program that
only initialises GTK.

A first instance of the client runs on the stand-in site; each run then
launches the client again (it hands over and ends) and, interleaved with it,
the two floors: bench/gtk_init_only (GTK alone) and bench/gtk_init_engine_linked
(the same program linked against the web engine's whole library set, which a
launch that loaded the engine before handing over would pay). Medians and the
ratios to the GTK-only floor are printed.

    LUMORA_BUILD_DIR=build bench/second_launch.py [--runs N]
"""

import argparse
import pathlib
import statistics
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "e2e"))

import harness  # noqa: E402


def timed_run(client):
    """Seconds from exec to exit; the run must end with status 0 and print nothing."""
    started = time.monotonic()
    client.start()
    status = client.wait(30)
    elapsed = time.monotonic() - started
    if status != 0 or client.stdout or client.stderr:
        raise RuntimeError(f"{client.binary.name} ended with {status}: {client.stdout!r} {client.stderr!r}")
    return elapsed


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=31)
    args = parser.parse_args()

    display = harness.Display().start()
    site = harness.SiteServer(harness.SITE_URL, harness.TEST_CERT).start()
    first = harness.Client(display).start()
    subjects = {"second launch": "lumora", "gtk init only": "gtk_init_only",
                "gtk init, engine linked": "gtk_init_engine_linked"}
    results = {key: [] for key in subjects}
    try:
        first.main_window()
        site.wait_for_report("load")
        for run in range(args.runs):
            line = []
            for key, name in subjects.items():
                client = harness.Client(display, name)
                try:
                    results[key].append(timed_run(client))
                finally:
                    client.cleanup()
                line.append(f"{key} {results[key][-1] * 1000:6.1f} ms")
            print(f"run {run + 1:3d}  " + "  ".join(line), flush=True)
        if first.process.poll() is not None:
            raise RuntimeError("the first instance ended during the benchmark")
        window = first.main_window()
        first.close_window(window)
        first.wait(20)
    finally:
        first.cleanup()
        site.stop()
        display.stop()

    medians = {key: statistics.median(times) for key, times in results.items()}
    floor = medians["gtk init only"]
    print()
    print("median exec to exit: " + ", ".join(
        f"{key} {median * 1000:.1f} ms ({median / floor:.2f}x)" for key, median in medians.items()))


if __name__ == "__main__":
    main()
