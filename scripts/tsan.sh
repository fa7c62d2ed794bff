#!/bin/sh
# Builds the threaded parts under ThreadSanitizer in build-tsan and runs their
# tests: the single-instance guard (claim, listener, receiver), the runtime,
# the context thread, the main-loop hand-offs of the framework (unit tests) and
# the opener's commands against real child processes and a session bus
# (system tests). GLib's own threads are not instrumented: tests/tsan.supp
# drops reports inside GLib and GIO only.
#
#   scripts/tsan.sh
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMORA_SANITIZE=thread -DLUMORA_WERROR=ON >/dev/null
cmake --build build-tsan --target unit_tests opener_system_tests
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp"
build-tsan/tests/unit_tests
dbus-run-session -- tests/system/file_manager_stand_in.py build-tsan/tests/opener_system_tests
