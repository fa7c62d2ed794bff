#!/bin/sh
# Builds the libFuzzer targets (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz and runs each for SECONDS
# (600 by default), starting from its seeds in tests/fuzz/corpus/<target>/.
# New inputs go to a scratch copy of the seeds that is removed afterwards;
# a crash leaves its input in build-fuzz/findings/ and fails the run.
#
#   scripts/fuzz.sh [SECONDS]
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-600}
targets="ipc_request handover pattern scope_entry json_literal"

cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DLUMORA_FUZZ=ON -DLUMORA_WERROR=ON >/dev/null
cmake --build build-fuzz --target $(for target in $targets; do printf '%s_fuzzer ' "$target"; done)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p build-fuzz/findings
for target in $targets; do
  mkdir "$scratch/$target"
  cp tests/fuzz/corpus/"$target"/* "$scratch/$target/"
  dictionary=
  [ -f "tests/fuzz/$target.dict" ] && dictionary="-dict=tests/fuzz/$target.dict"
  echo "== fuzzing $target for $seconds s"
  build-fuzz/tests/fuzz/"${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=0 \
    -artifact_prefix=build-fuzz/findings/"$target"- $dictionary "$scratch/$target" 2>"$scratch/$target.log" || {
    tail -n 40 "$scratch/$target.log"
    exit 1
  }
  grep '^Done' "$scratch/$target.log" || true
done
