#!/bin/sh
# A fight unattended on a fresh data folder, against the loopback hall server and the battle
# server's fight script, as `tools/run.sh --play fight` starts them: the client goes from the hall
# into the battle, aims at the remote player and fires, and the server's result takes it back to
# the hall; the match loading screen opens, the result is logged with its outcome, the tally counts
# shots, most of them hits, and no exit request, and the run exits 0.
# Arguments: the client, the hall server, the battle server, the content folder.
set -u
. "$(dirname "$0")/../../support/loopback_servers.sh"
client=$1
hall_server=$2
battle_server=$3
content=$4
data=$(mktemp -d)
"$battle_server" --script fight >"$data/battle" &
battle_pid=$!
hall_pid=
trap 'kill $battle_pid $hall_pid 2>/dev/null; rm -rf "$data"' EXIT
wait_listening "$data/battle" 3
KESTROW_BATTLE_SERVER=$(sed -n 's/^listening \([a-z]*\) \(.*\)$/\1=\2/p' "$data/battle" | paste -sd, -)
export KESTROW_BATTLE_SERVER
if [ -z "$KESTROW_BATTLE_SERVER" ]; then
  echo "the loopback battle server did not start"
  exit 1
fi
"$hall_server" >"$data/listening" &
hall_pid=$!
address=$(hall_address "$data/listening") || exit 1
out=$(XDG_DATA_HOME="$data" "$client" --content "$content" --account-server "$address" --login anonymous \
  --play fight --frames 4000 --log-level 15 2>&1)
code=$?
kill "$battle_pid"
wait "$battle_pid"
tally=$(grep '^loopback battle server: ' "$data/battle")
echo "$tally"
[ "$code" -eq 0 ] || { echo "$out"; echo "the run ended with $code"; exit 1; }
order=$(echo "$out" | sed -n 's/.*state \([A-Za-z]*\) -> \([A-Za-z]*\).*/\2/p' | paste -sd' ' -)
case " $order " in
  *" MainUIState GameplayLoadingState GameplayState MainUILoadingState MainUIState "*) ;;
  *) echo "$out"; echo "states in order: $order"; exit 1 ;;
esac
echo "$out" | grep -q 'Module: open LoadingMatch' || { echo "$out"; echo "no match loading screen"; exit 1; }
echo "$out" | grep -Eq 'Battle: result 2, winning camp [0-9]+ \((win|lose|draw)\)' ||
  { echo "$out"; echo "no battle result"; exit 1; }
[ -n "$tally" ] || { echo "the battle server printed no tally"; exit 1; }
case "$tally" in
  *" 0 shots,"* | *" 0 hits,"*) echo "the fight had no shot or no hit"; exit 1 ;;
esac
# The driver aims at a player standing still: most shots land.
shots=$(echo "$tally" | sed -n 's/.* \([0-9]*\) shots, \([0-9]*\) hits,.*/\1/p' | head -1)
hits=$(echo "$tally" | sed -n 's/.* \([0-9]*\) shots, \([0-9]*\) hits,.*/\2/p' | head -1)
[ $((hits * 2)) -ge "$shots" ] || { echo "only $hits of $shots shots landed"; exit 1; }
case "$tally" in
  *", 0 exit requests,"*) ;;
  *) echo "the client asked to leave"; exit 1 ;;
esac
