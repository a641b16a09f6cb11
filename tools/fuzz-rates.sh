#!/bin/bash
# Inputs a second of each fuzz target: 20 s on a copy of its seed corpus, start-up included, four
# processes at a time; with --against DIR, each target of DIR (the fuzz folder of another build, e.g.
# one of an earlier commit's copied out) runs beside this tree's in the same round, so the two
# columns share the machine's load. Prints: target, [against,] this tree, load average at the start.
# tools/fuzz-rates.sh [--against DIR] [--seconds N] [target ...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
here=$root/build/asan/tests/fuzz
against=""
seconds=20
while [ $# -gt 0 ]; do
  case $1 in
    --against) against=$(cd "$2" && pwd); shift 2;;
    --seconds) seconds=$2; shift 2;;
    *) break;;
  esac
done
if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(cd "$here" && ls fuzz_* | grep -v -e '^fuzz_program_' -e '^fuzz_room_tests$' -e '\.' | sort)
fi
scratch=$(mktemp -d /tmp/kestrow_fuzz_rates.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

# rate DIR TARGET OUT: one target's inputs a second into OUT.
rate() {
  local dir=$1 target=$2 out=$3 name=${2#fuzz_} seeds copy log
  case $name in
    config_readers) seeds=$here/config_readers_seeds;;
    tutorial_graph) seeds=$here/tutorial_graph_seeds;;
    *) seeds=$root/tests/fuzz/corpus/$name;;
  esac
  copy=$(mktemp -d "$scratch/corpus.XXXXXX")
  [ -d "$seeds" ] && cp -r "$seeds"/. "$copy"/
  log=$copy.log
  (cd "$scratch" && timeout $((seconds + 5)) "$dir/$target" -max_total_time="$seconds" -print_final_stats=1 \
    "$copy" >"$log" 2>&1) || true
  local units
  units=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  awk -v n="$units" -v s="$seconds" 'BEGIN { printf "%.0f", n / s }' >"$out"
}

per_round=$([ -n "$against" ] && echo 2 || echo 4)
for ((i = 0; i < ${#targets[@]}; i += per_round)); do
  load=$(cut -d' ' -f1 /proc/loadavg)
  round=("${targets[@]:i:per_round}")
  for t in "${round[@]}"; do
    [ -n "$against" ] && rate "$against" "$t" "$scratch/$t.against" &
    rate "$here" "$t" "$scratch/$t.here" &
  done
  wait
  for t in "${round[@]}"; do
    if [ -n "$against" ]; then
      echo "$t $(cat "$scratch/$t.against") $(cat "$scratch/$t.here") $load"
    else
      echo "$t $(cat "$scratch/$t.here") $load"
    fi
  done
done
