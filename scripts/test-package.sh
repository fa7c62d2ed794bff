#!/bin/sh
# Builds the Debian package from a build directory (default build-test) and
# tests it: lintian, the desktop entry and the AppStream metainfo, then, as
# root, installs it on this machine, runs the installed client under Xvfb
# against the stand-in site and removes it again, checking that nothing stays.
#
# A test build's package carries that build's site address and test
# certificate; the README says how to build the release package.
set -eu
cd "$(dirname "$0")/.."
build_dir=$(realpath "${1:-build-test}")

cache() { sed -n "s/^$1:[A-Z]*=//p" "$build_dir/CMakeCache.txt"; }
export LUMORA_BUILD_DIR="$build_dir"
LUMORA_SITE_URL=$(cache LUMORA_SITE_URL)
LUMORA_IDENTIFIER=$(cache LUMORA_IDENTIFIER)
LUMORA_TEST_CERT=$(cache LUMORA_TEST_CERT)
export LUMORA_SITE_URL LUMORA_IDENTIFIER LUMORA_TEST_CERT PYTHONDONTWRITEBYTECODE=1 DEBIAN_FRONTEND=noninteractive

cd tests/package
exec python3 -m unittest -v test_package.py
