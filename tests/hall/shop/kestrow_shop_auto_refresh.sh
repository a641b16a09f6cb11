#!/bin/sh
# Against the loopback hall server's "shop-due" snapshot (a shop whose own refresh is due at once
# and stays due, since the server answers with the same countdown of 0), the client asks for all
# shops as soon as it is in the hall, then every 10 s and no faster; every request is answered,
# nothing goes unhandled, and the hub's snapshot line names no missing owner for the items or the
# shops. Arguments: the client, the hall server, the content folder.
set -u
. "$(dirname "$0")/../../support/loopback_servers.sh"
client=$1
server=$2
content=$3
data=$(mktemp -d)
"$server" --snapshot shop-due --transcript "$data/transcript" >"$data/listening" &
pid=$!
cpid=
trap 'kill $pid $cpid 2>/dev/null; rm -rf "$data"' EXIT
address=$(hall_address "$data/listening") || exit 1
from=$(sed -n 's/^transcript from //p' "$data/listening")
# The client's lines as they come, the hall's entry stamped on the transcript's clock: the first
# refresh counts from there, however long the hall loading took.
mkfifo "$data/log"
XDG_DATA_HOME="$data" "$client" --content "$content" --account-server "$address" --login anonymous \
  --seconds 120 --log-level 15 >"$data/log" 2>&1 &
cpid=$!
while IFS= read -r line; do
  case $line in
  *'state MainUILoadingState -> MainUIState'*) echo "hall entered at $(date +%s.%N)" ;;
  esac
  printf '%s\n' "$line"
done <"$data/log" >"$data/out" &
rpid=$!
# Until the second refresh is answered; the client's 120 s only guard against a hang.
while kill -0 $cpid 2>/dev/null && [ "$(grep -c "$(printf '\tout\t')ShopRefreshReply" "$data/transcript")" -lt 2 ]; do
  sleep 0.2
done
kill $cpid 2>/dev/null
wait $cpid
wait $rpid
out=$(cat "$data/out")
entered=$(echo "$out" | sed -n 's/^hall entered at //p' | head -n 1)
[ -n "$entered" ] || { echo "$out"; echo "never reached the hall"; exit 1; }
hall=$(awk -v at="$entered" -v from="$from" 'BEGIN { printf "%.3f", at - from }')
hub=$(echo "$out" | grep -F 'Hall snapshot:')
echo "$hub"
for part in itemInfos shopRefresh; do
  case "$hub" in *"$part"*) echo "no owner for $part"; exit 1 ;; esac
done
if grep -q '	unhandled	' "$data/transcript"; then
  echo "the hall server had no answer for:"
  grep '	unhandled	' "$data/transcript"
  exit 1
fi
# Fields: seconds, direction, name, id, request id.
awk -F '\t' -v hall="$hall" '
  $2 == "out" && $4 == 4324 { snapshot = $1 }
  $2 == "in" && $4 == 4125 { n++; at[n] = $1; asked[$5] = 1 }
  $2 == "out" && $4 == 4126 { answered[$5] = 1 }
  END {
    if (snapshot == "" || n < 2) { print "expected two refreshes after the snapshot, got " n; exit 1 }
    # On entering the hall, not a period later (the line of the hall entry is read a little after
    # it is written, never before).
    if (at[1] - hall > 8) { print "the first refresh came " at[1] - hall " s after the hall entry"; exit 1 }
    for (i = 2; i <= n; i++) {
      gap = at[i] - at[i - 1]
      if (gap < 9.8 || gap > 11.5) { print "refresh " i " came " gap " s after the one before"; exit 1 }
    }
    for (r in asked) if (!(r in answered)) { print "request " r " unanswered"; exit 1 }
    print n " refreshes, each answered, the first " at[1] - hall " s after the hall entry"
  }' "$data/transcript" || { cat "$data/transcript"; exit 1; }
