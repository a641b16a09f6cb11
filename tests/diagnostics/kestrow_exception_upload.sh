#!/bin/sh
# A developer build's keyboard harness raises its test exception in the hall (`--key Alpha3@S`):
# it is printed as an exception line and uploaded as an exception tag, which the loopback hall
# server counts in the tally it prints when it is stopped. The tag goes out once the hall is
# reached, which a loaded machine may take twenty seconds to do: the run lasts long enough for
# both. Arguments: the client, the hall server, the content folder.
set -u
. "$(dirname "$0")/../support/loopback_servers.sh"
client=$1
server=$2
content=$3
data=$(mktemp -d)
"$server" >"$data/server" &
pid=$!
trap 'kill $pid 2>/dev/null; rm -rf "$data"' EXIT
address=$(hall_address "$data/server") || exit 1
out=$(XDG_DATA_HOME="$data" "$client" --content "$content" --account-server "$address" --login anonymous \
  --key Alpha3@6 --seconds 60 --log-level 1 2>&1)
echo "$out"
kill -TERM $pid
wait $pid
cat "$data/server"
echo "$out" | grep -qF "Exception : Exception For Test, Ignore this." || { echo "no exception line"; exit 1; }
tally=$(sed -n 's/^loopback hall server: [0-9]* action tags, \([0-9]*\) exceptions$/\1/p' "$data/server")
[ -n "$tally" ] && [ "$tally" -ge 1 ] || { echo "no exception tag reached the server"; exit 1; }
