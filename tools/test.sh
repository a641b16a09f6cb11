#!/usr/bin/env bash
# Sets up, builds and runs every test: the checks (the layer check of ARCHITECTURE.md's map, the
# patch-slot check of CONTRIBUTING.md and the look-up check, each with its own test, and the
# formatting of every C++ file) beside the ThreadSanitizer build, beside which the build of one clang
# tree with AddressSanitizer, UndefinedBehaviorSanitizer and the lock analysis (-Wthread-safety)
# starts; then the concurrency tests under ThreadSanitizer beside the rest of that build, and beside
# it too, once its precompiled headers are built, a first pass of the compile-alone check; then in
# that tree the whole suite, beside which every fuzz target runs within one time budget
# (KESTROW_FUZZ_SECONDS, 60 s unless set; tools/fuzz-long.sh runs them for longer), every batched
# file of that tree is compiled alone (its syntax only) and the release build without developer
# tools (the client, the loopback servers and the benchmarks, g++), then the client as a plain
# configure without a preset builds it (g++, no batches), start; the release build finishes next
# to last and checks that its client holds no developer tool and that the steady paths its
# benchmarks name allocate nothing. A failing
# phase does not stop the run: the phases that do not need it still run, and the run fails at the
# end naming every phase that failed. The sanitizer phases
# run each test executable whole in one process, the longest as shards (the `*-suites` test
# presets; `ctest --preset asan -R Case` runs single cases). Each phase prints its wall and CPU
# time and the disk left. The presets use ccache when it is installed; tools/jobs.sh sets how many
# compilers and test processes run at once. CI's disk is not large: the sanitizer trees (clang) carry line tables
# only (-g1, enough for their stack traces) and compile unoptimised (-O0: optimising the
# instrumented code took half their build, and the tests run fast enough without), but for the
# libraries and fuzz targets of the asan tree, which the fuzzers run (-O1: KestrowTargets.cmake),
# and the tsan tree is removed once its tests have passed.
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/jobs.sh
# The ThreadSanitizer tests run beside the AddressSanitizer build: a third of the clang compilers'
# share for them, which that build gives up half of (a test process waits on its loopback peers
# about half the time).
tsan_test_jobs=$((clang_jobs / 3))
if [ "$tsan_test_jobs" -lt 1 ]; then tsan_test_jobs=1; fi
asan_jobs=$((clang_jobs - tsan_test_jobs / 2))
# The ThreadSanitizer build keeps eight compilers busy on average of twelve (its libraries' links
# hold up their test batches), so the AddressSanitizer build starts beside it with a third of the
# compilers until it ends.
early_asan_jobs=$((clang_jobs / 3))
tsan_build_jobs=$((clang_jobs - early_asan_jobs))
if [ "$tsan_build_jobs" -lt 1 ]; then tsan_build_jobs=1; fi
export jobs clang_jobs plain_jobs tsan_test_jobs early_asan_jobs
echo "== $jobs jobs ($clang_jobs clang compilers, $plain_jobs for the plain build)"
fuzz_seconds=${KESTROW_FUZZ_SECONDS:-60}
TIMEFORMAT="%R s wall, %U s user, %S s sys"

# A phase runs in its own shell, which stops at the phase's first failing command; the run goes on
# with the phases that do not need it (the release build and its check always run), and fails at
# the end naming every phase that failed or did not run.
failed=()
phase() {
  local name=$1 status
  shift
  echo "== $name"
  set +e
  time (set -e; "$@")
  status=$?
  set -e
  if [ "$status" -eq 0 ]; then
    echo "== $name done ($(df -h --output=avail . | tail -1 | tr -d ' ') free)"
  else
    failed+=("$name")
    echo "== $name FAILED (exit $status; $(df -h --output=avail . | tail -1 | tr -d ' ') free)"
  fi
}

# passed NAME...: whether none of those phases failed. skip NAME BECAUSE: a phase that cannot run.
not_run=()
passed() {
  local name failure
  for name in "$@"; do
    for failure in ${failed[@]+"${failed[@]}"}; do
      if [ "$failure" = "$name" ]; then return 1; fi
    done
  done
}
skip() {
  not_run+=("$1")
  echo "== $1 not run: $2 failed"
}

test_count() {
  ctest --preset "$1" -N | sed -n 's/^Total Tests: //p'
}

checks() {
  tools/check-layers.py
  tools/check-layers-test.py
  tools/check-patch-slots.py
  tests/tools/test_check_patch_slots.py
  tools/check-lookups.py --quiet
  tests/tools/test_check_lookups.py
  tools/check-content.py
  tests/tools/test_check_content.py
  tools/model-content.py --check
  tests/tools/test_model_content.py
  tests/tools/test_check_alone.py
  tests/tools/test_bench_steady.py
  tests/tools/test_run_coverage_report.py
  tools/format.sh --check
}

tsan_build() {
  cmake --preset tsan >/dev/null
  cmake --build --preset tsan -j "$tsan_build_jobs"
}

tsan() {
  if [ "$(test_count tsan-suites)" -gt 0 ]; then ctest --preset tsan-suites -j "$tsan_test_jobs"; fi
}

asan_configure() {
  cmake --preset asan -DKESTROW_FUZZ_SECONDS="$fuzz_seconds" >/dev/null
}
asan_early() {
  cmake --build --preset asan -j "$early_asan_jobs"
}
# The compile-alone check needs of the asan tree only its precompiled headers (and the generated
# headers they wait for). Built first, they let a pass of that check run beside the rest of the
# build at the lowest priority with a third of the clang compilers' share; the build's end stops
# it. Every file it passed is a ccache hit for the whole check after the build (alone_beside).
asan() {
  local pchs status=0
  asan_configure
  mapfile -t pchs < <(ninja -C build/asan -t targets all | sed -n 's/^\(.*cmake_pch\.hxx\.pch\): .*/\1/p')
  if [ ${#pchs[@]} -gt 0 ]; then cmake --build --preset asan -j "$asan_jobs" --target "${pchs[@]}"; fi
  alone_early
  cmake --build --preset asan -j "$asan_jobs" || status=$?
  stop_alone_early
  return "$status"
}

fuzz() {
  local count
  count=$(test_count fuzz)
  # Half as many at once as the clang compilers: most targets reach their run count within seconds
  # and only a few take the whole budget, so the phase still ends within the suite beside it,
  # without all targets' memory at once (about 7 GB) beside the suite's. The corpora the runs grow
  # live beside the tree (build/fuzz-corpus) and stay for the next run.
  local at_once=$(((clang_jobs + 1) / 2))
  if [ "$count" -gt "$at_once" ]; then count=$at_once; fi
  if [ "$count" -gt 0 ]; then ctest --preset fuzz -j "$count"; fi
}

# The suite's processes wait on their loopback peers and clocks most of the time (three cores
# busy at eight processes), so it runs as many as the clang compilers.
suite() {
  ctest --preset asan-suites -j "$clang_jobs"
}

# own_group COMMAND...: COMMAND in a process group of its own, which can be stopped whole by its
# leader's id, in the run's own session: the scheduler weighs each session as one (autogroups), so
# work in a session of its own took half the machine from the run's builds whatever its niceness.
own_group() {
  perl -e 'setpgrp(0, 0); exec { $ARGV[0] } @ARGV or die "$ARGV[0]: $!\n"' "$@"
}

# beside NAME FUNCTION: a phase's work in the background, in a process group of its own (stopped
# whole on exit), its output and times in build/NAME.log; `collect NAME` waits for it and reports
# it as the phase NAME.
declare -A beside_pid=()
beside() {
  local name=$1
  shift
  rm -f "build/$name.pid"
  # shellcheck disable=SC2016
  own_group bash -c "$(declare -f); "'echo $$ >"build/$0.pid"; set -euo pipefail
    TIMEFORMAT="%R s wall, %U s user, %S s sys"; time ("$@")' "$name" "$@" >"build/$name.log" 2>&1 &
  beside_pid[$name]=$!
}
collect() {
  local name=$1 status=0
  wait "${beside_pid[$name]}" || status=$?
  unset "beside_pid[$name]"
  phase "$name" show_log "$name" "$status"
}
show_log() {
  cat "build/$1.log"
  return "$2"
}
# stop_beside_phase NAME: ends the work of `beside NAME` without reporting it.
stop_beside_phase() {
  if [ -f "build/$1.pid" ]; then kill -TERM -- "-$(cat "build/$1.pid")" 2>/dev/null || true; fi
  wait "${beside_pid[$1]}" 2>/dev/null || true
  unset "beside_pid[$1]"
}

# What tools/run.sh builds (the target `runnable`: the client, its sample content and the loopback
# servers), and the benchmarks: the same configure and targets, so that run.sh then builds nothing.
release_targets=(runnable benchmarks)

# The client as a plain configure builds it, without a preset (g++, Release, no batches): g++
# optimising a file alone inlines more than in its batch and reported what the presets' trees never
# see (-Wrestrict at a string sum), so that build broke unseen. Only the client: the libraries and
# the program, each file compiled alone.
plain_configure() {
  cmake -S . -B build/plain -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
}
plain_targets=(kestrow)

# The release tree needs neither sanitizer tree, so its build starts beside the fuzz runs and the
# suite, with half the compilers (the fuzz runs take about 7 GB) at the lowest priority: it takes
# only the cores they leave, so the suite keeps its timing on a smaller machine too; the plain
# build (configured before) follows it there. Its own process group, so that it can be stopped whole.
release_beside() {
  rm -f build/release-beside.pid
  # The group's leader writes its id, which is the group to stop.
  own_group nice -n 19 bash -c 'echo $$ >build/release-beside.pid
    cmake --preset release >/dev/null && cmake --build --preset release -j "$0" --target $1 &&
    cmake --build build/plain -j "$2" --target $3' \
    "$(((jobs + 1) / 2))" "${release_targets[*]}" "$(((plain_jobs + 1) / 2))" "${plain_targets[*]}" \
    >build/release-beside.log 2>&1 &
  release_pid=$!
}

# Every file the asan tree's batches hold, compiled alone for its syntax (tools/check-alone.py):
# it needs that tree's generated and precompiled headers, only reads the tree, and runs beside the
# fuzz runs and the suite like the release build, at the lowest priority. The files the plain
# build compiles alone (no batch, no precompiled header) are proven there and left out here, but
# for those that test a macro whose value differs between the trees (--proven-by): 470 of 1,100;
# the plain phase fails if one of them does not compile. A syntax check takes about 400 MB, a
# sixth of what `jobs` allows a compiler, so it runs two for every compiler, at most one a core:
# once the suite is done it is the last work of the run. What its first pass beside the asan build
# passed (asan) ccache gives back here.
alone_beside() {
  local checks=$((jobs * 2))
  if [ "$checks" -gt "$(nproc)" ]; then checks=$(nproc); fi
  rm -f build/alone.pid
  local proven=()
  if [ -f build/plain/build.ninja ]; then proven=(--proven-by build/plain "${plain_targets[*]}"); fi
  (time own_group nice -n 19 bash -c 'echo $$ >build/alone.pid; exec tools/check-alone.py build/asan -j "$@"' \
    bash "$checks" ${proven[@]+"${proven[@]}"}) >build/alone.log 2>&1 &
  alone_pid=$!
}
# Once the suite is done, the work beside it no longer waits for idle cores: on a busy machine the
# lowest priority would starve it.
unnice_beside() {
  local file
  for file in build/alone.pid build/release-beside.pid; do
    if [ -f "$file" ]; then renice -n 0 -g "$(cat "$file")" >/dev/null 2>&1 || true; fi
  done
}
alone_status=0
alone_early() {
  local checks=$((clang_jobs / 3))
  if [ "$checks" -lt 1 ]; then checks=1; fi
  rm -f build/alone-early.pid
  local proven=()
  if [ -f build/plain/build.ninja ]; then proven=(--proven-by build/plain "${plain_targets[*]}"); fi
  own_group nice -n 19 bash -c 'echo $$ >build/alone-early.pid; exec tools/check-alone.py build/asan -j "$@"' \
    bash "$checks" ${proven[@]+"${proven[@]}"} >build/alone-early.log 2>&1 &
  alone_early_pid=$!
}
stop_alone_early() {
  if [ -n "${alone_early_pid:-}" ]; then
    if [ -f build/alone-early.pid ]; then kill -TERM -- "-$(cat build/alone-early.pid)" 2>/dev/null || true; fi
    wait "$alone_early_pid" 2>/dev/null || true
    alone_early_pid=
  fi
}
wait_alone() {
  if [ -n "${alone_pid:-}" ]; then
    wait "$alone_pid" || alone_status=$?
    alone_pid=
  fi
}
show_alone() {
  cat build/alone.log
  return "$alone_status"
}

stop_release_beside() {
  if [ -n "${release_pid:-}" ]; then
    local group
    group=$(cat build/release-beside.pid 2>/dev/null || echo "$release_pid")
    kill -TERM -- "-$group" 2>/dev/null || true
    wait "$release_pid" 2>/dev/null || true
    release_pid=
  fi
}
stop_beside() {
  local name
  if [ -f build/alone-early.pid ]; then kill -TERM -- "-$(cat build/alone-early.pid)" 2>/dev/null || true; fi
  for name in "${!beside_pid[@]}"; do
    if [ -f "build/$name.pid" ]; then kill -TERM -- "-$(cat "build/$name.pid")" 2>/dev/null || true; fi
  done
  if [ -n "${alone_pid:-}" ]; then
    if [ -f build/alone.pid ]; then kill -TERM -- "-$(cat build/alone.pid)" 2>/dev/null || true; fi
    kill "$alone_pid" 2>/dev/null || true
  fi
  stop_release_beside
}
trap stop_beside EXIT

# After the suite, passed or not, the build goes on with every compiler (ninja keeps what is done),
# and the client it made is checked for developer tools: its usage names no --key, and its binary
# holds neither the key harness nor the cheat command (tests/diagnostics/CMakeLists.txt); the
# benchmarks that bring a client or a connection to a state run briefly, and one that does not
# reach its state fails (tools/bench-state.sh); so do the steady paths the benchmarks name, and one
# that allocates fails (tools/bench-steady.py). Side by side: only their counters are read. Last,
# tools/run.sh would build nothing.
release() {
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$jobs" --target "${release_targets[@]}"
  ctest --preset release --no-tests=error -j "$jobs"
  run_builds_nothing
}

# tools/run.sh's own configure and build, as it runs them, then find no step to run. A dry run
# cannot show it: the glob check CMake puts before every build is always due, and a dry run stops
# at the configure it might bring; so the build runs, and any step past that check fails the phase.
run_builds_nothing() {
  local log
  cmake --preset release >/dev/null
  log=$(cmake --build --preset release -j "$jobs" --target runnable -- -d explain 2>&1)
  if grep -v 'Re-checking globbed directories' <<<"$log" | grep -q '^\['; then
    echo "tools/run.sh built after the test command:"
    echo "$log"
    return 1
  fi
}


# The plain build: whatever of it the build beside did not finish, with every compiler its files
# leave room for (no batches: `plain_jobs`, more than the release build's).
plain() {
  plain_configure
  cmake --build build/plain -j "$plain_jobs" --target "${plain_targets[@]}"
}

phase "dependencies" tools/install-deps.sh
# Before the asan phase, beside the tsan build: the compile-alone check reads what the plain build
# compiles. A failed configure fails the plain phase.
mkdir -p build
rm -f build/plain/build.ninja
(plain_configure || true) &
plain_configure_pid=$!
# The checks need no build: they run beside the ThreadSanitizer build, which they barely slow.
(time (set -e; checks)) >build/checks.log 2>&1 &
checks_pid=$!
# A failed configure fails the asan phase, which configures again.
if asan_configure; then beside "asan-early" asan_early; fi
phase "tsan-build" tsan_build
if [ -n "${beside_pid[asan-early]:-}" ]; then stop_beside_phase "asan-early"; fi
# The concurrency tests need no other tree, and wait on their peers half the time: they run beside
# the AddressSanitizer build, and the tsan tree goes once they have passed.
if passed "tsan-build"; then beside "tsan" tsan; else skip "tsan" "tsan-build"; fi
checks_status=0
wait "$checks_pid" || checks_status=$?
show_checks() {
  cat build/checks.log
  return "$checks_status"
}
phase "checks" show_checks
wait "$plain_configure_pid" || true
phase "asan" asan
release_beside
if passed asan; then
  alone_beside
  # The fuzz targets run within their time budget whatever else runs; most reach their run count in
  # seconds, so the phase would leave most cores idle for its minute: it runs beside the suite.
  beside "fuzz" fuzz
  phase "suite" suite
  collect "fuzz"
  unnice_beside
  wait_alone
  phase "alone" show_alone
else
  skip "fuzz" asan
  skip "suite" asan
  skip "alone" asan
fi
if [ -n "${beside_pid[tsan]:-}" ]; then
  collect "tsan"
  if passed "tsan"; then rm -rf build/tsan; fi
fi
stop_release_beside
phase "release" release
phase "plain" plain

if [ ${#failed[@]} -gt 0 ] || [ ${#not_run[@]} -gt 0 ]; then
  echo "== failed: ${failed[*]-}${not_run[*]:+; not run: ${not_run[*]}}"
  exit 1
fi
echo "== all phases passed"
