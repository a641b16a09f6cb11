#!/usr/bin/env bash
# Sets up, builds and runs every test: the layer check of ARCHITECTURE.md's map, the patch-slot
# check of CONTRIBUTING.md with its own test, the concurrency tests under ThreadSanitizer, each
# fuzz target for a fixed number of inputs, then the whole suite under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
tools/check-layers.py
tools/check-layers-test.py
tools/check-patch-slots.py
tests/tools/test_check_patch_slots.py

jobs=$(nproc)
has_tests() {
  local count
  count=$(ctest --preset "$1" -N | sed -n 's/^Total Tests: //p')
  [ "${count:-0}" -gt 0 ]
}

cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
if has_tests tsan; then ctest --preset tsan; fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
if has_tests fuzz; then ctest --preset fuzz; fi

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan
