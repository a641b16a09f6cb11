#!/bin/sh
# A first start on the sample content gets through the login screen on its own (`--login
# anonymous` presses the visitor's button and confirms its box) at the loopback hall server, and
# reaches the hall state. Arguments: the client, the hall server, the content folder, then any
# further lines the run's log must hold.
set -u
client=$1
server=$2
content=$3
shift 3
data=$(mktemp -d)
"$server" >"$data/listening" &
pid=$!
trap 'kill $pid 2>/dev/null; rm -rf "$data"' EXIT
i=0
while [ $i -lt 200 ] && ! grep -q '^listening ' "$data/listening"; do
  sleep 0.05
  i=$((i + 1))
done
address=$(sed -n 's/^listening \(.*\)$/\1/p' "$data/listening")
if [ -z "$address" ]; then
  echo "the loopback hall server did not start"
  exit 1
fi
out=$(XDG_DATA_HOME="$data" "$client" --content "$content" --account-server "$address" --login anonymous \
  --frames 300 --log-level 15 2>&1)
echo "$out"
echo "$out" | grep -q 'state MainUILoadingState -> MainUIState' || exit 1
for line in "$@"; do
  echo "$out" | grep -qF -- "$line" || { echo "missing: $line"; exit 1; }
done
