#!/usr/bin/env bash
# Builds the benchmarks in release and runs them all (or those named by a filter).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
source tools/jobs.sh

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
filter=${1:-.}
for b in $(find build/release/bench -name 'bench_*' -type f -perm -u+x | sort); do
  echo "== $(basename "$b")"
  "$b" --benchmark_filter="$filter"
done
