#!/usr/bin/env python3
"""Fails when a process started by one test run is still alive.

The test command puts LUMORA_TEST_RUN=<a token of its own> into the
environment of everything it starts, so this finds the run's leftovers, and
only those, even while other runs share the machine. Run it without that
variable in its own environment:

    env -u LUMORA_TEST_RUN scripts/check_leftover_processes.py TOKEN

Leftovers get a few seconds to end on their own. Those still there are
listed (process id, command line) and then ended by process id, so a failed
run does not leave them behind either; the exit status is then 1.
"""

import os
import pathlib
import signal
import sys
import time

GRACE_SECONDS = 5


def marked_processes(marker):
    """Process ids whose environment holds the marker; zombies have none."""
    found = []
    for entry in pathlib.Path("/proc").iterdir():
        if not entry.name.isdigit() or int(entry.name) == os.getpid():
            continue
        try:
            if marker in (entry / "environ").read_bytes().split(b"\0"):
                found.append(int(entry.name))
        except OSError:
            pass  # gone meanwhile, or not ours to read
    return sorted(found)


def command_line(pid):
    try:
        return (pathlib.Path(f"/proc/{pid}/cmdline").read_bytes().rstrip(b"\0").replace(b"\0", b" ")
                .decode("utf-8", "replace"))
    except OSError:
        return "(gone)"


def main():
    if len(sys.argv) != 2 or not sys.argv[1]:
        sys.exit(__doc__)
    token = sys.argv[1]
    if os.environ.get("LUMORA_TEST_RUN") == token:
        sys.exit("check_leftover_processes.py: run it without LUMORA_TEST_RUN in its environment")
    marker = f"LUMORA_TEST_RUN={token}".encode()

    deadline = time.monotonic() + GRACE_SECONDS
    leftovers = marked_processes(marker)
    while leftovers and time.monotonic() < deadline:
        time.sleep(0.2)
        leftovers = marked_processes(marker)
    if not leftovers:
        return

    print(f"== {len(leftovers)} process(es) started by the tests are still running:")
    for pid in leftovers:
        print(f"{pid:>8}  {command_line(pid)}")
    for pid in marked_processes(marker):  # looked up again: an id may have been reused meanwhile
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    sys.exit(1)


if __name__ == "__main__":
    main()
