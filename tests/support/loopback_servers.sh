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

# hall_address FILE: waits for the loopback hall server writing FILE and prints its address; exits
# the script when it did not start.
hall_address() {
  wait_listening "$1" || { echo "the loopback hall server did not start" >&2; exit 1; }
  sed -n 's/^listening \(.*\)$/\1/p' "$1" | head -n 1
}
