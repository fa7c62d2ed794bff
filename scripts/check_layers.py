#!/usr/bin/env python3
"""Fails on an include that crosses the layers the wrong way.

The build already refuses upward includes (each layer sees only its own include
root and those below); this check says which line broke the rule, and also
keeps GTK, GLib and WebKit headers inside the backend, which the include roots
cannot express for system headers."""

import re
import subprocess
import sys

# Include prefixes per layer, from the bottom up: a file may use its own
# layer's prefixes and those of the layers below.
LAYERS = [
    ("framework/vinca/", ("vinca/",)),
    ("plugins/", ("builtin/", "opener/")),
    ("", ("config/", "shell/", "page/", "src/", "lumora/", "tests/")),
]
BACKEND = "framework/vinca/gtk/"
TOOLKIT = re.compile(r"#\s*include\s*<(gtk|gdk|gdk-pixbuf|glib|gio|webkit2|jsc|libsoup|JavaScriptCore|libayatana-appindicator)[/.-]")
PROJECT = re.compile(r'#\s*include\s*"([^"]+)"')


def layer_of(path):
    for index, (root, _) in enumerate(LAYERS):
        if root and path.startswith(root):
            return index
    return len(LAYERS) - 1


def main():
    files = subprocess.run(["git", "ls-files", "*.cpp", "*.hpp"], check=True, capture_output=True, text=True).stdout
    faults = []
    for path in files.split():
        if path.startswith(("tests/", "bench/", "tools/")):
            continue
        layer = layer_of(path)
        allowed = tuple(prefix for _, prefixes in LAYERS[: layer + 1] for prefix in prefixes)
        forbidden = tuple(prefix for _, prefixes in LAYERS[layer + 1 :] for prefix in prefixes)
        with open(path, encoding="utf-8") as source:
            for number, line in enumerate(source, 1):
                if TOOLKIT.search(line) and not path.startswith(BACKEND):
                    faults.append(f"{path}:{number}: toolkit header outside {BACKEND}: {line.strip()}")
                match = PROJECT.search(line)
                if match and match.group(1).startswith(forbidden) and not match.group(1).startswith(allowed):
                    faults.append(f"{path}:{number}: include from a layer above: {line.strip()}")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
