#!/bin/sh
# Runs a benchmark executable briefly, each of its benchmarks a few iterations, and fails when the
# executable fails or when a benchmark could not reach the state it measures: Google Benchmark
# prints such a benchmark's reason ("ERROR OCCURRED: '...'") and still exits 0, so a benchmark
# that measures nothing would pass unseen. Arguments: the executable, then its own options.
set -u
bench=$1
shift
out=$("$bench" --benchmark_min_time=0.01 "$@" 2>&1)
code=$?
echo "$out"
[ "$code" -eq 0 ] || { echo "$(basename "$bench") ended with $code"; exit 1; }
if echo "$out" | grep -q 'ERROR OCCURRED'; then
  echo "$(basename "$bench"): a benchmark did not reach the state it measures"
  exit 1
fi
