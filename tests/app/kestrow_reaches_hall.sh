#!/bin/sh
# A first start on the sample content gets through the login screen on its own (`--login
# anonymous` presses the visitor's button and confirms its box) at the loopback hall server, and
# reaches the hall state; the own account's, the season's and the metal quota's start-up steps
# ran, the hub handed the account and the missions, season, bonus and quota proxies their parts,
# every code module's class is part of the build (EventForProxy too), and the server's transcript
# shows the battle record and the team asked after the snapshot, the team answered, and no
# request it had no answer for. Arguments: the client, the hall server, the content folder, then
# any further lines the run's log must hold.
set -u
. "$(dirname "$0")/../support/loopback_servers.sh"
client=$1
server=$2
content=$3
shift 3
data=$(mktemp -d)
"$server" --transcript "$data/transcript" >"$data/listening" &
pid=$!
trap 'kill $pid 2>/dev/null; rm -rf "$data"' EXIT
address=$(hall_address "$data/listening") || exit 1
out=$(XDG_DATA_HOME="$data" "$client" --content "$content" --account-server "$address" --login anonymous \
  --frames 300 --log-level 15 2>&1)
echo "$out"
echo "$out" | grep -q 'state MainUILoadingState -> MainUIState' || exit 1
echo "$out" | grep -qF "start-up step 'own-account proxy'" || { echo "no own-account proxy step"; exit 1; }
for step in "season proxy" "metal-quota proxy"; do
  echo "$out" | grep -qF "start-up step '$step'" || { echo "no $step step"; exit 1; }
done
if echo "$out" | grep -F 'not part of this build' | grep -q 'EventForProxy'; then
  echo "the EventForProxy module has no class"
  exit 1
fi
hub=$(echo "$out" | grep -F 'Hall snapshot:')
for part in segmentInfo battleBuildInfo avatarInfo receivedPlayerLevelChests "function locks" \
  seasonInfo dailyMissions loginBonusInfo sevenDaysBonusInfo metalLimit; do
  case "$hub" in *"no owner for:"*"$part"*) echo "no owner for $part: $hub"; exit 1 ;; esac
done
if grep -q '	unhandled	' "$data/transcript"; then
  echo "the hall server had no answer for:"
  grep '	unhandled	' "$data/transcript"
  exit 1
fi
awk -F '\t' '$2 == "out" && $4 == 4324 { snapshot = 1 } $2 == "in" && $4 == 4175 && snapshot { record = 1 }
  END { exit record ? 0 : 1 }' "$data/transcript" || { echo "no battle record after the snapshot"; cat "$data/transcript"; exit 1; }
awk -F '\t' '$2 == "out" && $4 == 4324 { snapshot = 1 } $2 == "in" && $4 == 4321 && snapshot { asked = 1 }
  $2 == "out" && $4 == 4322 && asked { team = 1 } END { exit team ? 0 : 1 }' "$data/transcript" ||
  { echo "no team asked and answered after the snapshot"; cat "$data/transcript"; exit 1; }
for line in "$@"; do
  echo "$out" | grep -qF -- "$line" || { echo "missing: $line"; exit 1; }
done
