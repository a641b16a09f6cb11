#!/bin/sh
# A quick battle of 600 frames unattended on a fresh data folder against the battle server's
# summoned script, as `tools/run.sh --play summoned:600 --frames 2400` runs it: the map's
# navigation line, the clean-up's "summoned objects: <m> made, <e> ended, <l> left" with m at least
# the server's created count (and 3) and e at least 3, back in the hall, exit 0.
# Arguments: the client, the hall server, the battle server, the content folder.
set -u
. "$(dirname "$0")/../../support/loopback_servers.sh"
client=$1
hall_server=$2
battle_server=$3
content=$4
data=$(mktemp -d)
"$battle_server" --script summoned >"$data/battle" &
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
  --play summoned:600 --frames 2400 --log-level 15 2>&1)
code=$?
kill "$battle_pid"
wait "$battle_pid"
tally=$(grep '^loopback battle server: ' "$data/battle")
echo "$tally"
[ "$code" -eq 0 ] || { echo "$out"; echo "the run ended with $code"; exit 1; }
echo "$out" | grep -q 'navigation: [0-9]* walkable cells of [0-9]*, built in' ||
  { echo "$out"; echo "no navigation line"; exit 1; }
line=$(echo "$out" | grep -o 'summoned objects: [0-9]* made, [0-9]* ended, [0-9]* left' | tail -1)
[ -n "$line" ] || { echo "$out"; echo "no summoned objects line"; exit 1; }
made=$(echo "$line" | sed 's/summoned objects: \([0-9]*\) made.*/\1/')
ended=$(echo "$line" | sed 's/.* \([0-9]*\) ended.*/\1/')
created=$(echo "$tally" | sed -n 's/.* \([0-9]*\) summoned created.*/\1/p')
echo "$line (the server created ${created:-?})"
[ "$made" -ge 3 ] && [ "$ended" -ge 3 ] && [ "$made" -ge "${created:-0}" ] ||
  { echo "$out"; echo "too few summoned objects: $line"; exit 1; }
order=$(echo "$out" | sed -n 's/.*state \([A-Za-z]*\) -> \([A-Za-z]*\).*/\2/p' | paste -sd' ' -)
case " $order " in
  *" MainUIState GameplayLoadingState GameplayState MainUILoadingState MainUIState "*) ;;
  *) echo "$out"; echo "states in order: $order"; exit 1 ;;
esac
