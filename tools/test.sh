#!/usr/bin/env bash
# Sets up, builds and runs every test: the concurrency tests under ThreadSanitizer,
# each fuzz target for a fixed number of inputs, then the whole suite under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh

jobs=$(nproc)
has_tests() { ctest --preset "$1" -N | grep -qv "Total Tests: 0$" && ctest --preset "$1" -N | grep -q "Total Tests: [1-9]"; }

cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
if has_tests tsan; then ctest --preset tsan; fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
if has_tests fuzz; then ctest --preset fuzz; fi

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan
