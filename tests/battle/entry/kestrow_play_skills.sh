#!/bin/sh
# The skills unattended on a fresh data folder, against the loopback hall server and the battle
# server's skills script, as `tools/run.sh --play skills` starts them: the client goes from the hall
# into the battle, raises its sight, uses its skills and puts its riot shield down, and the server's
# result takes it back to the hall; the second skill button's knife is thrown at the remote player
# under the crosshair, marks it, and the cut follows on that marked player, as the client's lines and
# the room's notices tell; the sight mode and the buffs' arrivals and removals are logged,
# the tally counts slot uses, lock reports and one skill cancel and no exit request, and the run
# exits 0.
# Arguments: the client, the hall server, the battle server, the content folder.
set -u
. "$(dirname "$0")/../../support/loopback_servers.sh"
client=$1
hall_server=$2
battle_server=$3
content=$4
data=$(mktemp -d)
"$battle_server" --script skills >"$data/battle" &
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
  --play skills --frames 4000 --log-level 15 2>&1)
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
# The remote player's riot shield: made by its slot use, put down by the answer to its cancel
# before the room ends.
for line in 'Battle: sight mode SightMode' 'Battle: buff [0-9]* added on player [0-9]*' \
  'Battle: buff [0-9]* removed from player [0-9]*' 'skills: player [0-9]* raised a riot shield$' \
  'skills: player [0-9]* put its riot shield down$'; do
  echo "$out" | grep -q "$line" || { echo "$out"; echo "nothing logged like: $line"; exit 1; }
done
# The knife thrown, its mark, the cut the client let go only on the marked player, and its kill.
for line in 'battle: skill .* thrown at player 2 in front' 'battle: skill .* on marked player 2 in front' \
  'battle: kill .* -> Remote$'; do
  echo "$out" | grep -q "$line" || { echo "$out"; echo "nothing logged like: $line"; exit 1; }
done
for line in 'knife (uid [0-9]*) marked player 2$' 'cut on marked player 2$'; do
  grep -q "^loopback battle server: $line" "$data/battle" || { cat "$data/battle"; echo "the room told nothing like: $line"; exit 1; }
done
if grep -q 'refused: not marked' "$data/battle"; then
  cat "$data/battle"; echo "a cut went out on a player the room had not marked"; exit 1
fi
echo "$out" | grep -Eq 'Battle: result 2, winning camp [0-9]+ \((win|lose|draw)\)' ||
  { echo "$out"; echo "no battle result"; exit 1; }
[ -n "$tally" ] || { echo "the battle server printed no tally"; exit 1; }
case "$tally" in
  *" 0 slot uses,"* | *" 0 lock reports,"* | *" 0 skill cancels"*) echo "a skill was not used"; exit 1 ;;
esac
case "$tally" in
  *", 0 exit requests,"*) ;;
  *) echo "the client asked to leave"; exit 1 ;;
esac
