#!/usr/bin/env bash
# Runs the client of a build tree against the loopback servers of that tree, as tools/run.sh does
# for the release tree: `tools/loopback-run.sh TREE [client arguments...]` with TREE the build
# folder (build/release). It starts the loopback battle server and, unless `--account-server
# HOST:PORT` names another one, the loopback hall server, each with the options the arguments ask
# for, runs the client on the tree's sample content and prints the servers' tallies when it ends;
# its exit code is the client's. In an instrumented tree the client writes its profile where
# KESTROW_CLIENT_PROFILE says (LLVM_PROFILE_FILE, which the servers keep, otherwise).
set -euo pipefail
cd "$(dirname "$0")/.."

tree=$1
shift
client_profile=()
if [ -n "${KESTROW_CLIENT_PROFILE:-}" ]; then
  client_profile=(LLVM_PROFILE_FILE="$KESTROW_CLIENT_PROFILE")
fi
# `--loopback-mode NAME` (time, kill, conflict, resource, attack-defence, conquer, pick) plays that game
# mode: both loopback servers get `--mode NAME`; the client never sees the option.
mode_args=()
# `--loopback-snapshot NAME` is the hall server's (its `--snapshot NAME`), not the client's.
hall_args=()
# `--loopback-endless` is the battle server's `--endless`: its room never ends the battle;
# `--loopback-room-minimal` its `--room-minimal`: the room sends only what the protocol asks for.
endless_args=()
client_args=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--loopback-mode" ] && [ $# -ge 2 ]; then
    mode_args=(--mode "$2")
    shift 2
  elif [ "$1" = "--loopback-snapshot" ] && [ $# -ge 2 ]; then
    hall_args=(--snapshot "$2")
    shift 2
  elif [ "$1" = "--loopback-endless" ]; then
    endless_args+=(--endless)
    shift
  elif [ "$1" = "--loopback-room-minimal" ]; then
    endless_args+=(--room-minimal)
    shift
  else
    client_args+=("$1")
    shift
  fi
done
set -- ${client_args[@]+"${client_args[@]}"}
if [ $# -eq 0 ]; then
  # The log shows the manifest's signature check, the preload bundle, the tables read through the
  # asset loader in bundle mode, each start-up step and each state the client goes through.
  set -- --frames 300 --log-level 15
fi

# The loopback battle server beside it: its ports go to the hall server's battle starts
# (KESTROW_BATTLE_SERVER), and its tally is printed when the run ends.
battle_out="$(mktemp)"
# A driven fight needs the server's fight: `--play fight` runs it with `--script fight`,
# `--play skills` with `--script skills` and `--play summoned[:N]` with `--script summoned`.
battle_args=()
if [[ " $* " == *" --play fight "* || " $* " == *" --play fight:"* ]]; then
  battle_args=(--script fight)
fi
if [[ " $* " == *" --play skills "* ]]; then
  battle_args=(--script skills)
fi
if [[ " $* " == *" --play summoned "* || " $* " == *" --play summoned:"* ]]; then
  battle_args=(--script summoned)
fi
if [[ " $* " == *" --play teach "* || " $* " == *" --play teach:"* ]]; then
  battle_args=(--script teach)
fi
# `--play battle[:N]` plays against the room whose opponents fight back.
if [[ " $* " == *" --play battle "* || " $* " == *" --play battle:"* ]]; then
  battle_args=(--script battle)
fi
battle_args+=(${endless_args[@]+"${endless_args[@]}"})
# A driven run whose time moves by whole frames (`--play quick|teach|battle`) goes in lockstep
# with both servers: each takes `--lockstep` and names its side channel, which the client finds in
# KESTROW_LOCKSTEP (shell/run/RunLockstep.h), so one seed gives one run on any machine. With
# KESTROW_PACED=1 it is paced by real time instead (a frame each 1/30 s of the wall clock), for a
# measure of its share of a core (tools/state-cpu.sh).
lockstep_args=()
for driven in quick teach battle; do
  [ -n "${KESTROW_PACED:-}" ] && break
  if [[ " $* " == *" --play $driven "* || " $* " == *" --play $driven:"* ]]; then
    lockstep_args=(--lockstep)
  fi
done
battle_args+=(${lockstep_args[@]+"${lockstep_args[@]}"})
# The hall's `rejoin-refused` snapshot has a battle to rejoin in this server, which refuses the join;
# under `join-refused` it refuses the join of every match made.
if [ "${hall_args[1]:-}" = rejoin-refused ] || [ "${hall_args[1]:-}" = join-refused ]; then
  battle_args+=(--refuse-joins)
fi
"$tree"/tests/peers/battle/kestrow_battle_server ${battle_args[@]+"${battle_args[@]}"} \
  ${mode_args[@]+"${mode_args[@]}"} >"$battle_out" &
battle_server=$!
stop_battle_server() {
  kill "$battle_server" 2>/dev/null || true
  wait "$battle_server" 2>/dev/null || true
  grep '^loopback battle server: ' "$battle_out" || true
  rm -f "$battle_out"
}
trap stop_battle_server EXIT
battle_lines=4
[ ${#lockstep_args[@]} -gt 0 ] && battle_lines=5
for _ in $(seq 100); do
  [ "$(grep -c '^listening ' "$battle_out")" -ge "$battle_lines" ] && break
  sleep 0.05
done
KESTROW_BATTLE_SERVER="$(sed -n '/^listening lockstep /d; s/^listening \([a-z]*\) \(.*\)$/\1=\2/p' "$battle_out" | paste -sd, -)"
export KESTROW_BATTLE_SERVER
lockstep_peers=""
if [ ${#lockstep_args[@]} -gt 0 ]; then
  lockstep_peers="battle=$(sed -n 's/^listening lockstep \(.*\)$/\1/p' "$battle_out")"
fi
account=()
if [[ " $* " != *" --account-server "* ]]; then
  listening="$(mktemp)"
  "$tree"/tests/peers/hall/kestrow_hall_server ${mode_args[@]+"${mode_args[@]}"} \
    ${hall_args[@]+"${hall_args[@]}"} ${lockstep_args[@]+"${lockstep_args[@]}"} >"$listening" &
  server=$!
  # Its tally of action tags and exceptions is printed when the run ends.
  trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; grep "^loopback hall server: " "$listening"; rm -f "$listening"; stop_battle_server' EXIT
  for _ in $(seq 100); do
    grep -q '^listening [0-9]' "$listening" && break
    sleep 0.05
  done
  address="$(sed -n 's/^listening \([0-9].*\)$/\1/p' "$listening")"
  if [ ${#lockstep_args[@]} -gt 0 ]; then
    lockstep_peers="$lockstep_peers,hall=$(sed -n 's/^listening lockstep \(.*\)$/\1/p' "$listening")"
  fi
  if [ -z "$address" ]; then
    echo "loopback-run.sh: the loopback hall server did not start" >&2
    exit 1
  fi
  account=(--account-server "$address")
fi
# A first start shows the login screen; nobody is there to press a button, so the visitor's is
# pressed unless the arguments choose another.
login=()
if [[ " $* " != *" --login "* ]]; then
  login=(--login anonymous)
fi
if [ -n "$lockstep_peers" ]; then
  export KESTROW_LOCKSTEP="$lockstep_peers"
fi
env ${client_profile[@]+"${client_profile[@]}"} "$tree"/app/kestrow --content "$tree"/content "${account[@]}" "${login[@]}" "$@"
