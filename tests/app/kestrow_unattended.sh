#!/bin/sh
# Unattended runs against a loopback hall server scripted to refuse: a box that ends the road ends
# the run with exit code 1 and the box's text; a box that only informs is logged once, closed, and
# the run goes on into the hall. Arguments: the client, the hall server, the content folder.
set -u
client=$1
server=$2
content=$3
. "$(dirname "$0")/../support/loopback_servers.sh"

# One case, with a server and a data folder of its own, so the cases run side by side: the
# server's options, the exit code, a line the output must hold, how many "message box" lines it
# holds and, optionally, the frames the run may take (400 unless given).
run_case() {
  options=$1
  want_rc=$2
  want_line=$3
  want_boxes=$4
  frames=${5:-400}
  data=$(mktemp -d)
  # shellcheck disable=SC2086
  "$server" $options >"$data/listening" &
  pid=$!
  address=$(hall_address "$data/listening")
  # A device of 4 GB, whatever the machine: no low-memory tip on arriving home.
  XDG_DATA_HOME="$data" "$client" --content "$content" --account-server "$address" --login anonymous \
    --memory 4096 --frames "$frames" >"$data/out" 2>&1
  rc=$?
  kill $pid 2>/dev/null
  wait $pid 2>/dev/null
  boxes=$(grep -c '^kestrow: message box ' "$data/out")
  case_failed=0
  if [ "$rc" -ne "$want_rc" ] || ! grep -qF "$want_line" "$data/out" || [ "$boxes" -ne "$want_boxes" ]; then
    { echo "FAILED: server '$options': exit $rc (want $want_rc), $boxes box lines (want $want_boxes), want the line: $want_line"
      cat "$data/out"; } >"$data/report"
    cat "$data/report"
    case_failed=1
  fi
  rm -rf "$data"
  return $case_failed
}

pids=""
start_case() {
  run_case "$@" &
  pids="$pids $!"
}

# The visitor's confirmation box is pressed by --login and logged as it closes: one line.
start_case "--refuse-account -2" 1 "kestrow: Login failed: The login did not go through. Please try again later." 2
start_case "--refuse-account -9" 1 "kestrow: Login failed: The login did not go through. Please try again later." 2
start_case "--refuse-account -4" 1 "kestrow: Message: The server is under maintenance." 2
start_case "--refuse-player 201" 1 "kestrow: Login failed: 201" 2
start_case "--kick-out" 1 "kestrow: Disconnected: Your account was signed in elsewhere." 2
# A refused request whose status only informs: logged once, closed, and the hall is
# reached (a loaded sanitizer build takes longer than the refusals to get there).
start_case "--refuse-request 4140 1" 0 "kestrow: state MainUILoadingState -> MainUIState" 2 900
failed=0
for pid in $pids; do
  wait "$pid" || failed=1
done
exit $failed
