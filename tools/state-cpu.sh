#!/usr/bin/env bash
# The client's share of a core in one of its states: `tools/state-cpu.sh TREE STATE [arguments of
# tools/loopback-run.sh...]` runs tools/loopback-run.sh TREE with the arguments and prints the
# client's CPU seconds (user and system) over the wall seconds from its log line "state X -> STATE"
# to the next "state STATE -> ", e.g. `tools/state-cpu.sh build/release GameplayState --play battle
# --seed 1`. The run is paced by real time (KESTROW_PACED), not in lockstep with the servers,
# which would run it as fast as they answer. Exits with the run's exit code.
set -uo pipefail
cd "$(dirname "$0")/.."
tree=$1
state=$2
shift 2
log=$(mktemp)
KESTROW_PACED=1 tools/loopback-run.sh "$tree" "$@" >"$log" 2>&1 &
runner=$!
tick=$(getconf CLK_TCK)
pid="" c0="" w0="" c1="" w1=""
cpu() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null; }
while kill -0 "$runner" 2>/dev/null; do
  [ -z "$pid" ] && pid=$(pgrep -P "$runner" -x kestrow | head -1)
  if [ -n "$pid" ] && [ -z "$c0" ] && grep -q -- "-> $state at" "$log"; then
    c0=$(cpu "$pid") w0=$(date +%s.%N)
  fi
  if [ -n "$c0" ] && [ -z "$c1" ] && grep -q -- "state $state -> " "$log"; then
    c1=$(cpu "$pid") w1=$(date +%s.%N)
  fi
  sleep 0.02
done
wait "$runner"
rc=$?
if [ -z "$c1" ]; then
  echo "state-cpu.sh: the client never left $state (exit $rc); its log is $log" >&2
  exit "$rc"
fi
awk -v c0="$c0" -v c1="$c1" -v w0="$w0" -v w1="$w1" -v t="$tick" -v s="$state" -v rc="$rc" 'BEGIN {
  cs = (c1 - c0) / t; ws = w1 - w0
  printf "exit %d; in %s: %.2f s CPU over %.2f s wall = %.2f%% of a core\n", rc, s, cs, ws, 100 * cs / ws }'
rm -f "$log"
exit "$rc"
