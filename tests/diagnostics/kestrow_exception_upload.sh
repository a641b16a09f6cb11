#!/bin/sh
# A developer build's keyboard harness raises its test exception in the hall (`--key Alpha3@S`):
# it is printed as an exception line and uploaded as an exception tag, which the loopback hall
# server announces as it comes and counts in the tally it prints when it is stopped. The tag goes
# out once the hall is reached, which a loaded machine may take a long while to do: the run lasts
# until the server has announced the tag (or the client gives up at its own limit).
# Arguments: the client, the hall server, the content folder.
set -u
. "$(dirname "$0")/../support/loopback_servers.sh"
client=$1
server=$2
content=$3
data=$(mktemp -d)
"$server" >"$data/server" &
pid=$!
trap 'kill $pid $client_pid 2>/dev/null; rm -rf "$data"' EXIT
client_pid=
address=$(hall_address "$data/server") || exit 1
XDG_DATA_HOME="$data" "$client" --content "$content" --account-server "$address" --login anonymous \
  --key Alpha3@6 --seconds 240 --log-level 1 >"$data/client" 2>&1 &
client_pid=$!
# Waits on what the server saw, not on the clock: the client's own limit ends a run that never
# gets there.
while kill -0 $client_pid 2>/dev/null && ! grep -q "^loopback hall server: exception tag" "$data/server"; do
  sleep 1
done
kill -TERM $client_pid 2>/dev/null
wait $client_pid
cat "$data/client"
kill -TERM $pid
wait $pid
cat "$data/server"
grep -qF "Exception : Exception For Test, Ignore this." "$data/client" || { echo "no exception line"; exit 1; }
tally=$(sed -n 's/^loopback hall server: [0-9]* action tags, \([0-9]*\) exceptions$/\1/p' "$data/server")
[ -n "$tally" ] && [ "$tally" -ge 1 ] || { echo "no exception tag reached the server"; exit 1; }
