#!/bin/sh
# Installs what is needed, builds the client for the stand-in site, and runs
# every test: formatting, unit tests and end-to-end tests in WebKitGTK under
# Xvfb, then the same tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer. Set LUMORA_SKIP_SANITIZERS=1 to skip the second round.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

echo "== formatting"
git ls-files '*.cpp' '*.hpp' | xargs clang-format --dry-run --Werror

echo "== layers"
./scripts/check_layers.py

run_suite() {
  build_dir=$1
  shift
  # Each run has its own site port, identifier (which names the data folders
  # and the instance socket) and temporary folder, so that two checkouts can
  # test on one machine at once and nothing is left behind in /tmp.
  run_mark=$(od -An -N8 -tx8 /dev/urandom | tr -d ' ')
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  cmake -S . -B "$build_dir" -G Ninja -DLUMORA_WERROR=ON \
    -DLUMORA_SITE_URL="https://127.0.0.1:$port" \
    -DLUMORA_IDENTIFIER="cn.lumora-test.run$run_mark.desktop" \
    -DLUMORA_TEST_CERT="$PWD/$build_dir/tests/site-cert.pem" "$@" >/dev/null
  cmake --build "$build_dir"
  scratch=$(mktemp -d)
  status=0
  # Everything the tests start carries this run's mark, by which the check
  # after them finds what was left running (other runs may share the machine).
  TMPDIR=$scratch LUMORA_TEST_RUN=$run_mark ctest --test-dir "$build_dir" --output-on-failure -j2 || status=$?
  ./scripts/check_leftover_processes.py "$run_mark" || status=1
  rm -rf "$scratch"
  return "$status"
}

echo "== build and test"
# An optimised build without debug information, which compiles in about two
# thirds of the time; at -O2, as distributions build (GCC 12 warns falsely
# about std::string at -O3).
run_suite build-test -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"

echo "== Debian package of the test build"
./scripts/test-package.sh build-test

if [ "${LUMORA_SKIP_FUZZ:-0}" != 1 ]; then
  echo "== fuzzing smoke (6 s a target)"
  ./scripts/fuzz.sh 6
fi

if [ "${LUMORA_SKIP_SANITIZERS:-0}" != 1 ]; then
  echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
  # WebKit's own libraries are not instrumented; leaks inside them are not ours to report.
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite build-sanitize -DCMAKE_BUILD_TYPE=Debug -DLUMORA_SANITIZE=address,undefined
fi
