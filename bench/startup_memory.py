#!/usr/bin/env python3
"""Start-up time, web-process CPU and memory of the client against a bare
WebKitGTK window, on three pages.

Three programs load the same page: bench/bare_window (the floor), the client,
and the client without its page scripts (the ablation, which shows what the
page lock costs). The pages: the stand-in site's start page; a product list
of 5,000 buttons and links; and bench/pages/script_heavy.html, a script-heavy
application. Start-up is the time from exec to the page's "load" report
(received by the site server); web-process CPU is the user and system time
the engine's content process has used by then. Memory is the proportional
set size summed over the whole process tree (WebKitGTK runs separate web and
network processes), read on the start page once it has loaded. Runs are
interleaved; medians and ratios to the floor of the same run are printed.

    bench/startup_memory.py [--runs N] [--pages index,elements,script-heavy] [--compositing]
"""

import argparse
import os
import pathlib
import statistics
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "e2e"))

import harness  # noqa: E402

PAGES_DIR = pathlib.Path(__file__).resolve().parent / "pages"

# Where the site's "/" sends each program; all three follow the same redirect.
PAGES = {
    "index": None,
    "elements": "/bench/elements.html",
    "script-heavy": "/bench/script-heavy.html",
}


def elements_page(count):
    """A long product list: count buttons and links, half each, in the markup."""
    items = []
    for i in range(count // 2):
        items.append(f'<li><a href="/item/{i}"><span>商品 {i}</span> 详情</a> '
                     f'<button type="button">加入购物车 {i}</button></li>')
    return ("<!doctype html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>Product list</title>"
            "<script src=\"/report.js\"></script></head><body><ul>" + "".join(items) + "</ul>"
            "<script>addEventListener('load', function () { standInReport('load', {}); });</script>"
            "</body></html>").encode()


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


def web_process_cpu(pid):
    """Seconds of CPU used so far by the threads of the engine's content
    processes under pid (the scheduler's figures, in nanoseconds)."""
    total = 0
    for member in process_tree(pid):
        try:
            if not pathlib.Path(f"/proc/{member}/comm").read_text().startswith("WebKitWebProces"):
                continue
            for thread in pathlib.Path(f"/proc/{member}/task").iterdir():
                total += int((thread / "schedstat").read_text().split()[0]) / 1e9
        except OSError:
            continue
    return total


def measure(display, site, name, args, settle):
    site.clear_reports()
    client = harness.Client(display, name, args=args)
    started = time.monotonic()
    client.start()
    try:
        report = site.wait_for_report("load", timeout=60)
        startup = report["received_at"] - started
        cpu = web_process_cpu(client.process.pid)
        memory = None
        if settle is not None:
            time.sleep(settle)
            memory = pss_kib(client.process.pid)
    finally:
        client.cleanup()
    return startup, cpu, memory


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--pages", default=",".join(PAGES), help="comma-separated, from: " + ", ".join(PAGES))
    parser.add_argument("--elements", type=int, default=5000, help="buttons and links on the product list")
    parser.add_argument("--settle", type=float, default=2.0, help="seconds after load before reading memory")
    parser.add_argument("--compositing", action="store_true",
                        help="leave accelerated compositing on (the default under Xvfb is off)")
    args = parser.parse_args()
    pages = args.pages.split(",")
    if any(page not in PAGES for page in pages):
        parser.error(f"--pages takes names from: {', '.join(PAGES)}")

    if not args.compositing:
        os.environ.setdefault("WEBKIT_DISABLE_COMPOSITING_MODE", "1")
    display = harness.Display().start()
    site = harness.SiteServer(harness.SITE_URL, harness.TEST_CERT).start()
    site.provide("/bench/elements.html", elements_page(args.elements), "text/html; charset=utf-8")
    site.provide("/bench/script-heavy.html", (PAGES_DIR / "script_heavy.html").read_bytes(), "text/html; charset=utf-8")
    site.provide("/bench/script-heavy.js", (PAGES_DIR / "script_heavy.js").read_bytes(), "text/javascript")
    subjects = {
        "bare": ("bare_window", [harness.SITE_URL + "/", harness.TEST_CERT]),
        "lumora": ("lumora", []),
        "no page scripts": ("lumora_without_page_scripts", []),
    }
    results = {page: {key: [] for key in subjects} for page in pages}
    try:
        for run in range(args.runs):
            for page in pages:
                site.start_page = PAGES[page]
                for key, (name, extra) in subjects.items():
                    settle = args.settle if page == "index" else None
                    startup, cpu, memory = measure(display, site, name, extra, settle)
                    results[page][key].append((startup, cpu, memory))
                    shown = f"  memory {memory / 1024:6.1f} MiB" if memory is not None else ""
                    print(f"run {run + 1} {page:12s} {key:15s} start-up {startup * 1000:7.1f} ms  "
                          f"web-process CPU {cpu * 1000:6.0f} ms{shown}", flush=True)
    finally:
        site.stop()
        display.stop()

    print()
    for page in pages:
        median = {key: [statistics.median(m[i] for m in values) if values[0][i] is not None else None
                        for i in range(3)] for key, values in results[page].items()}
        bare, lumora, ablation = median["bare"], median["lumora"], median["no page scripts"]
        print(f"{page} (medians of {args.runs}):")
        for key, (startup, cpu, _) in median.items():
            print(f"  {key:15s} start-up {startup * 1000:7.1f} ms ({startup / bare[0]:.3f}x bare)  "
                  f"web-process CPU {cpu * 1000:6.0f} ms ({cpu / bare[1]:.3f}x bare)")
        print(f"  the page lock: start-up {lumora[0] / ablation[0]:.3f}x, web-process CPU "
              f"{(lumora[1] - ablation[1]) * 1000:+.0f} ms against the client without page scripts")
        if bare[2] is not None:
            print(f"  memory: lumora {lumora[2] / 1024:.1f} MiB, bare {bare[2] / 1024:.1f} MiB, "
                  f"difference {(lumora[2] - bare[2]) / 1024:+.1f} MiB (target <= +15 MiB)")


if __name__ == "__main__":
    main()
