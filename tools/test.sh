#!/usr/bin/env bash
# Sets up, builds and runs every test, in this order: the layer check of ARCHITECTURE.md's map
# with its own test, the patch-slot check of CONTRIBUTING.md with its own test,
# the concurrency tests under ThreadSanitizer, every fuzz target side by side within one time
# budget (KESTROW_FUZZ_SECONDS, 60 s unless set; tools/fuzz-long.sh runs them for longer), the
# whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, and the release build
# without developer tools (the client and its benchmarks). The sanitizer phases run each test
# executable whole in one process (the `*-suites` test presets; `ctest --preset asan -R Case`
# runs single cases). Each phase prints its wall and CPU time and the disk left. The presets use ccache when it is installed. CI's disk is not large: the
# sanitizer and fuzz builds carry line tables only (-g1, enough for their stack traces), the
# sanitizer trees compile at -Og (less instrumented code to emit than at -O0),
# and the tsan and fuzz trees are removed once their phase has passed, so the run holds one big tree at
# a time.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
fuzz_seconds=${KESTROW_FUZZ_SECONDS:-60}
TIMEFORMAT="%R s wall, %U s user, %S s sys"

phase() {
  local name=$1
  shift
  echo "== $name"
  time "$@"
  echo "== $name done ($(df -h --output=avail . | tail -1 | tr -d ' ') free)"
}

test_count() {
  ctest --preset "$1" -N | sed -n 's/^Total Tests: //p'
}

checks() {
  tools/check-layers.py
  tools/check-layers-test.py
  tools/check-patch-slots.py
  tests/tools/test_check_patch_slots.py
}

tsan() {
  cmake --preset tsan >/dev/null
  cmake --build --preset tsan -j "$jobs"
  if [ "$(test_count tsan-suites)" -gt 0 ]; then ctest --preset tsan-suites -j "$jobs"; fi
  rm -rf build/tsan
}

fuzz() {
  cmake --preset fuzz -DKESTROW_FUZZ_SECONDS="$fuzz_seconds" >/dev/null
  cmake --build --preset fuzz -j "$jobs"
  local count
  count=$(test_count fuzz)
  # All at once: the phase takes the budget, however many targets there are.
  if [ "$count" -gt 0 ]; then ctest --preset fuzz -j "$count"; fi
  # The corpora the runs grew live beside the tree (build/fuzz-corpus) and stay for the next run.
  rm -rf build/fuzz
}

asan() {
  cmake --preset asan >/dev/null
  cmake --build --preset asan -j "$jobs"
  ctest --preset asan-suites -j "$jobs"
}

release() {
  cmake --preset release >/dev/null
  # What tools/run.sh builds, and the benchmarks.
  cmake --build --preset release -j "$jobs" --target kestrow kestrow_hall_server sample_content benchmarks
}

phase "dependencies" tools/install-deps.sh
phase "checks" checks
phase "tsan" tsan
phase "fuzz" fuzz
phase "asan" asan
phase "release" release
