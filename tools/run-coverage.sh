#!/usr/bin/env bash
# Run coverage: which of the client's own code its runs reach, and which they never reach.
#
#   tools/run-coverage.sh [--out DIR]
#
# Builds the coverage tree (build/coverage: the client, its content and both loopback servers as
# the release preset builds them, with clang's source-based coverage at -O1), then runs every
# driver of the client against the loopback servers as tools/run.sh starts them
# (tools/loopback-run.sh), side by side, each on a fresh data folder and writing its own profile:
# the default run, the plays, a new account's road, every game mode and the press tour of the
# hall's screens (tools/run-coverage-presses.txt). Only the client's profiles are merged; the
# servers' go to a folder of their own and their id lines to the report, as does the client's
# events line: its Events section lists the events some run sent that no run's handler heard, and
# those with handlers registered that no run's event reached, and names each run whose log has no
# events line. A run that fails (an exit code other than 0, or than the "exit N" its tour block
# expects) is named with its exit code and the report is still written:
# DIR/run-coverage.md and DIR/run-coverage.json (default build/coverage/report), grouped by
# tools/run-coverage-report.py, with what no build reaches by design marked or left out from
# tools/run-coverage-by-design.txt.
set -euo pipefail
cd "$(dirname "$0")/.."

out=build/coverage/report
while [ $# -gt 0 ]; do
  case "$1" in
    --out)
      [ $# -ge 2 ] || { echo "usage: tools/run-coverage.sh [--out DIR]" >&2; exit 2; }
      out=$2
      shift 2
      ;;
    *)
      echo "usage: tools/run-coverage.sh [--out DIR]" >&2
      exit 2
      ;;
  esac
done

tools/install-deps.sh
source tools/jobs.sh
TIMEFORMAT="%R s wall, %U s user, %S s sys"

echo "== build (build/coverage, $jobs jobs)"
time {
  cmake --preset coverage >/dev/null
  cmake --build --preset coverage -j "$jobs"
}

tree=build/coverage
work=$tree/runs
rm -rf "$work"
mkdir -p "$work"/data "$work"/logs "$work"/profiles "$work"/servers "$out"

# The runs, longest first: a name, then the arguments as tools/run.sh takes them.
# The first battle also opens the options from the HUD's pause button and turns the view on the
# touch pad, early, while the player still stands at its spawn.
runs=(
  "battle-1|--play battle --seed 1 --press TopPanelView/Pause@battle+2 --press OptionView/BtnClose@battle+3.5 --drag TouchPadView/DragArea@battle+5:200,0"
  "battle-2|--play battle --seed 2"
  "new-account-battle-1|--loopback-snapshot first-steps --play battle --seed 1"
  "new-account-battle-2|--loopback-snapshot first-steps --play battle --seed 2"
  "teach|--loopback-snapshot first-steps --play teach"
  "fight|--play fight"
  "skills|--play skills"
  "summoned|--play summoned"
)
# Each game mode fought in the room that fights back, to the mode's end and its result screens.
for mode in time kill conflict resource attack-defence conquer pick; do
  runs+=("mode-$mode|--loopback-mode $mode --play battle --seed 1")
done

# The press tour: one run a block of the presses file, each press 1.5 s after the one before it,
# counted from home first showing alone; the run stops a while after its last press. A block's
# "exit N" is the exit code its run is to end with (0 by default): such a run passes with N.
presses_file=tools/run-coverage-presses.txt
tour_name=
tour_args=
tour_at=0
tour_exit=0
tour_presses=()
declare -A expected_exit=()
flush_tour() {
  if [ -n "$tour_name" ]; then
    runs+=("tour-$tour_name|$tour_args --seconds $((${tour_at%.*} + 40))")
    # A tour may make no press (grep then fails).
    tour_presses+=("tour-$tour_name $({ grep -oE -- '--(press|type|drag) ' <<<"$tour_args" || true; } | wc -l)")
    expected_exit[tour-$tour_name]=$tour_exit
  fi
}
while IFS= read -r line || [ -n "$line" ]; do
  read -r -a words <<<"$line"
  # A comment is a line of its own: "#" also picks an object among namesakes (Item#3).
  [ ${#words[@]} -gt 0 ] && [[ ${words[0]} != \#* ]] || continue
  if [[ ${words[0]} == \[* ]]; then
    flush_tour
    tour_name=${words[0]#[}
    tour_name=${tour_name%]}
    snapshot=${words[1]:-hall}
    tour_args="--loopback-snapshot ${snapshot%]}"
    tour_at=2
    tour_exit=0
  elif [ "${words[0]}" = exit ]; then
    [[ ${words[1]:-} =~ ^[0-9]+$ ]] || { echo "run-coverage: $presses_file: \"exit N\" takes a code: $line" >&2; exit 2; }
    tour_exit=${words[1]}
  elif [ "${words[0]}" = wait ]; then
    tour_at=$(awk -v a="$tour_at" -v b="${words[1]}" 'BEGIN { print a + b }')
  elif [ "${words[0]}" = drag ]; then
    tour_args+=" --drag ${words[1]}@home+$tour_at:${words[2]},${words[3]}"
    tour_at=$(awk -v a="$tour_at" 'BEGIN { print a + 1.5 }')
  elif [ "${words[0]}" = type ]; then
    tour_args+=" --type ${words[1]}@home+$tour_at=${words[2]}"
    tour_at=$(awk -v a="$tour_at" 'BEGIN { print a + 1.5 }')
  else
    tour_args+=" --press ${words[0]}@home+$tour_at"
    tour_at=$(awk -v a="$tour_at" 'BEGIN { print a + 1.5 }')
  fi
done <"$presses_file"
flush_tour
runs+=("default|" "quick|--play quick")

# Side by side: a run takes a core for the client and a little for its two servers, and about a
# gigabyte at its peak.
parallel=${KESTROW_RUNS:-$(($(nproc) * 2 / 3))}
by_memory=$(($(sed -n 's/^MemAvailable: *\([0-9]*\) kB$/\1/p' /proc/meminfo) / (1024 * 1024)))
if [ "$by_memory" -lt "$parallel" ]; then parallel=$by_memory; fi
if [ "$parallel" -lt 1 ]; then parallel=1; fi
run_limit=${KESTROW_RUN_SECONDS:-900}

# One run in its own session, so that its time limit stops the client and both servers together
# (the client quits on the signal and still writes its profile).
run_one() {
  local name=$1 args=$2 start=$SECONDS code
  mkdir -p "$work/data/$name"
  # shellcheck disable=SC2086 # the arguments are words
  XDG_DATA_HOME="$PWD/$work/data/$name" \
    KESTROW_CLIENT_PROFILE="$PWD/$work/profiles/$name-%p.profraw" \
    LLVM_PROFILE_FILE="$PWD/$work/servers/$name-%p.profraw" \
    setsid tools/loopback-run.sh "$tree" $args >"$work/logs/$name.log" 2>&1 &
  local pid=$!
  (
    for ((i = 0; i < run_limit; i++)); do
      kill -0 "$pid" 2>/dev/null || exit 0
      sleep 1
    done
    echo "run-coverage: $name stopped after $run_limit s" >>"$work/logs/$name.log"
    kill -TERM -- "-$pid" 2>/dev/null || true
    sleep 15
    kill -KILL -- "-$pid" 2>/dev/null || true
  ) &
  local dog=$!
  code=0
  wait "$pid" || code=$?
  wait "$dog" 2>/dev/null || true
  printf '%s\t%d\t%d\n' "$name" "$code" $((SECONDS - start)) >"$work/logs/$name.rc"
  echo "   $name: exit $code after $((SECONDS - start)) s"
}

echo "== ${#runs[@]} runs, $parallel side by side"
time {
  for entry in "${runs[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
    run_one "${entry%%|*}" "${entry#*|}" &
  done
  wait
}

# The runs' table in the order above: name, exit code, seconds, for a tour run the presses it
# made of those its block holds, and the exit code the run is to end with where that is not 0.
: >"$work/runs.tsv"
for entry in "${runs[@]}"; do
  name=${entry%%|*}
  row=$(cat "$work/logs/$name.rc" 2>/dev/null || printf '%s\t-1\t0' "$name")
  note=
  for item in ${tour_presses[@]+"${tour_presses[@]}"}; do
    if [ "${item% *}" = "$name" ]; then
      made=$(grep -cE '^kestrow: run: (pressed|dragged) ' "$work/logs/$name.log" || true)
      note="$made of ${item#* } presses"
    fi
  done
  expected=${expected_exit[$name]:-0}
  if [ -n "$note" ] || [ "$expected" != 0 ]; then row+=$'\t'"$note"; fi
  if [ "$expected" != 0 ]; then row+=$'\t'"$expected"; fi
  printf '%s\n' "$row" >>"$work/runs.tsv"
done

echo "== report ($out)"
time {
  profiles=("$work"/profiles/*.profraw)
  if [ ! -e "${profiles[0]}" ]; then
    echo "run-coverage: no run of the client wrote a profile" >&2
    exit 1
  fi
  llvm-profdata merge -sparse "${profiles[@]}" -o "$work/client.profdata"
  # Generated sources are left to the report, which reads every path resolved: one seen through
  # the tree ("build/coverage/app/../../app/X.h", as ccache's relative paths give it) is a source.
  llvm-cov export "$tree/app/kestrow" -instr-profile="$work/client.profdata" -skip-expansions \
    -ignore-filename-regex='^/usr/' >"$work/client.json"
  tools/run-coverage-report.py --export "$work/client.json" --runs "$work/runs.tsv" --out "$out" "$work"/logs/*.log
}
failed=$(awk -F'\t' '$2 != $5 + 0 { printf "%s%s (exit %s%s)", sep, $1, $2, $5 != "" ? ", " $5 " expected" : ""; sep = ", " }' "$work/runs.tsv")
echo "== wrote $out/run-coverage.md and $out/run-coverage.json${failed:+; failed runs: $failed}"
