# Sourced by the script tests that run the client against loopback servers they start.

# wait_listening FILE [LINES]: waits until the server writing FILE has named LINES (1) addresses,
# one "listening ..." line each; fails when it has not after two minutes, a guard only: a server
# started under a sanitizer on a busy machine may take many seconds.
wait_listening() {
  _waited=0
  while [ $_waited -lt 2400 ] && [ "$(listening_lines "$1")" -lt "${2:-1}" ]; do
    sleep 0.05
    _waited=$((_waited + 1))
  done
  [ "$(listening_lines "$1")" -ge "${2:-1}" ]
}

# listening_lines FILE: how many addresses FILE names so far; 0 while the server has not made it.
listening_lines() {
  if [ -f "$1" ]; then
    grep -c '^listening ' "$1"
  else
    echo 0
  fi
}

# hall_address FILE: waits for the loopback hall server writing FILE and prints its address (not
# its lockstep side channel's, which a `--lockstep` server names first); exits the script when it
# did not start.
hall_address() {
  _waited=0
  while [ $_waited -lt 2400 ] && ! grep -q '^listening [0-9]' "$1" 2>/dev/null; do
    sleep 0.05
    _waited=$((_waited + 1))
  done
  grep -q '^listening [0-9]' "$1" 2>/dev/null || { echo "the loopback hall server did not start" >&2; exit 1; }
  sed -n 's/^listening \([0-9].*\)$/\1/p' "$1" | head -n 1
}

# lockstep_address FILE: the side channel a `--lockstep` server writing FILE names (once it has).
lockstep_address() {
  sed -n 's/^listening lockstep \(.*\)$/\1/p' "$1" | head -n 1
}

# lockstep_servers DIR BATTLE_ARGS HALL_ARGS: starts the loopback battle server and hall server as
# `tools/run.sh` does for a driven run, in lockstep with the client (their lines in DIR/battle and
# DIR/listening); sets battle_pid, hall_pid and address, and exports KESTROW_BATTLE_SERVER and
# KESTROW_LOCKSTEP for the client. Reads $battle_server and $hall_server; fails when a server did
# not start.
lockstep_servers() {
  # shellcheck disable=SC2086
  "$battle_server" $2 --lockstep >"$1/battle" &
  battle_pid=$!
  hall_pid=
  wait_listening "$1/battle" 5 || { echo "the loopback battle server did not start"; return 1; }
  KESTROW_BATTLE_SERVER=$(sed -n '/^listening lockstep /d; s/^listening \([a-z]*\) \(.*\)$/\1=\2/p' "$1/battle" | paste -sd, -)
  export KESTROW_BATTLE_SERVER
  # shellcheck disable=SC2086
  "$hall_server" $3 --lockstep >"$1/listening" &
  hall_pid=$!
  address=$(hall_address "$1/listening") || return 1
  KESTROW_LOCKSTEP="battle=$(lockstep_address "$1/battle"),hall=$(lockstep_address "$1/listening")"
  export KESTROW_LOCKSTEP
}
