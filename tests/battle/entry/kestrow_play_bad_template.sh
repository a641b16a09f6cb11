#!/bin/sh
# A quick battle unattended on a copy of the sample content whose scoreboard row template (the
# rows of the battle record and of the result rank) holds a reference to an id it does not have:
# the template's error is a line, the battle loading goes on without the row, the battle is
# played and left, and the run exits 0.
# Arguments: the client, the hall server, the battle server, the content folder.
set -u
. "$(dirname "$0")/../../support/loopback_servers.sh"
client=$1
hall_server=$2
battle_server=$3
content=$4
data=$(mktemp -d)
"$battle_server" >"$data/battle" &
battle_pid=$!
hall_pid=
trap 'kill $battle_pid $hall_pid 2>/dev/null; rm -rf "$data"' EXIT
cp -r "$content" "$data/content"
row="$data/content/UI/Prefabs/Others/Items/BattleResultRankItem.json"
# The first reference of the row points nowhere.
sed -i '0,/"ref": *[0-9]*/s//"ref": 99999/' "$row"
grep -q '"ref": 99999' "$row" || { echo "the row template has no reference to break"; exit 1; }
wait_listening "$data/battle" 3
KESTROW_BATTLE_SERVER=$(sed -n 's/^listening \([a-z]*\) \(.*\)$/\1=\2/p' "$data/battle" | paste -sd, -)
export KESTROW_BATTLE_SERVER
"$hall_server" >"$data/listening" &
hall_pid=$!
address=$(hall_address "$data/listening") || exit 1
out=$(XDG_DATA_HOME="$data" "$client" --content "$data/content" --account-server "$address" --login anonymous \
  --play quick:200 --frames 3000 --log-level 15 2>&1)
code=$?
[ "$code" -eq 0 ] || { echo "$out"; echo "the run ended with $code"; exit 1; }
order=$(echo "$out" | sed -n 's/.*state \([A-Za-z]*\) -> \([A-Za-z]*\).*/\2/p' | paste -sd' ' -)
case " $order " in
  *" MainUIState GameplayLoadingState GameplayState MainUILoadingState MainUIState "*) ;;
  *) echo "$out"; echo "states in order: $order"; exit 1 ;;
esac
echo "$out" | grep -q 'BattleResultRankItem.*reference to id 99999' ||
  { echo "$out"; echo "no line for the bad row template"; exit 1; }
