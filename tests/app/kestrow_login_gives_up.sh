#!/bin/sh
# An account server that accepts and closes every connection: each attempt is logged once with
# its reason, and once the attempts have lasted the login's time-out (30 s) the reconnect box ends
# the unattended run with exit code 1 and its text, well before the run's own end. Arguments: the
# client, the hall server, the content folder.
set -u
client=$1
server=$2
content=$3
. "$(dirname "$0")/../support/loopback_servers.sh"
data=$(mktemp -d)
"$server" --drop-connections >"$data/listening" &
pid=$!
trap 'kill $pid 2>/dev/null; rm -rf "$data"' EXIT
address=$(hall_address "$data/listening")
# A minute, twice the login's time-out; the login's frames come quicker than the frame rate.
XDG_DATA_HOME="$data" "$client" --content "$content" --account-server "$address" --login anonymous \
  --seconds 60 >"$data/out" 2>&1
rc=$?
failed=0
check() {
  if ! grep -qF "$1" "$data/out"; then
    echo "missing: $1"
    failed=1
  fi
}
[ $rc -eq 1 ] || { echo "exit $rc (want 1)"; failed=1; }
check "login: attempt 1 at $address failed: the server closed the connection"
check "login: attempt 2 at $address failed: the server closed the connection"
check "kestrow: Login failed: The login did not go through. Please try again later."
if [ "$(grep -c "login: attempt 1 at" "$data/out")" -ne 1 ]; then
  echo "attempt 1 logged more than once"
  failed=1
fi
# Ended by the box, well before the run's own minute.
seconds=$(sed -n 's/^kestrow: [0-9]* frames in \([0-9]*\)\..*/\1/p' "$data/out")
if [ -z "$seconds" ] || [ "$seconds" -ge 50 ]; then
  echo "the run did not end by itself within the login's time-out (${seconds} s)"
  failed=1
fi
[ $failed -eq 0 ] || cat "$data/out"
exit $failed
