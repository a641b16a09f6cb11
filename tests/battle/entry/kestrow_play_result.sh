#!/bin/sh
# The battle's end unattended on a fresh data folder: both loopback servers with a room of 20 s
# (KESTROW_ROOM_SECONDS), `--play quick:3000` presses through the end screen, the rank screen and
# the season's reward screen in that order, then logs the account in the hall with its fund
# changed by the hall's result, and the run exits 0.
# Arguments: the client, the hall server, the battle server, the content folder.
set -u
. "$(dirname "$0")/../../support/loopback_servers.sh"
client=$1
hall_server=$2
battle_server=$3
content=$4
data=$(mktemp -d)
KESTROW_ROOM_SECONDS=20
export KESTROW_ROOM_SECONDS
battle_pid=
hall_pid=
trap 'kill $battle_pid $hall_pid 2>/dev/null; rm -rf "$data"' EXIT
lockstep_servers "$data" "" "" || exit 1
out=$(XDG_DATA_HOME="$data" "$client" --content "$content" --account-server "$address" --login anonymous \
  --play quick:3000 --frames 3000 --log-level 15 2>&1)
code=$?
[ "$code" -eq 0 ] || { echo "$out"; echo "the run ended with $code"; exit 1; }
screens=$(echo "$out" | sed -n 's/.*result screen \([A-Za-z]*\) at frame [0-9]*.*/\1/p' | paste -sd' ' -)
[ "$screens" = "BattleEnd BattleResultRank BattleResultReward" ] ||
  { echo "$out"; echo "result screens in order: $screens"; exit 1; }
account=$(echo "$out" | grep 'account after the battle: ')
[ -n "$account" ] || { echo "$out"; echo "no account line in the hall"; exit 1; }
fund=$(echo "$account" | sed -n 's/.*fund \([0-9]*\) (was \([0-9]*\)).*/\1 \2/p')
set -- $fund
[ "$#" -eq 2 ] && [ "$1" != "$2" ] || { echo "$account"; echo "the fund did not change"; exit 1; }
echo "$out" | grep -q 'quick: back in the hall' || { echo "$out"; echo "not back in the hall"; exit 1; }
echo "$account"
