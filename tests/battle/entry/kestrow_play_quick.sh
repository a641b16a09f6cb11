#!/bin/sh
# A quick battle unattended on a fresh data folder, against the loopback hall and battle servers
# as the run command starts them (the battle server's ports reach the hall server through
# KESTROW_BATTLE_SERVER): the client goes from the hall into the battle and back in order, the
# battle server prints its tally, the run exits 0, and neither the battle session's module nor
# the match loading screen is missing from the build, and the local player sent its move frames.
# Arguments: the client, the hall server, the battle server, the content folder.
set -u
. "$(dirname "$0")/../../support/loopback_servers.sh"
client=$1
hall_server=$2
battle_server=$3
content=$4
data=$(mktemp -d)
battle_pid=
hall_pid=
trap 'kill $battle_pid $hall_pid 2>/dev/null; rm -rf "$data"' EXIT
lockstep_servers "$data" "" "" || exit 1
out=$(XDG_DATA_HOME="$data" "$client" --content "$content" --account-server "$address" --login anonymous \
  --play quick --frames 2400 --log-level 15 2>&1)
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
missing=$(echo "$out" | grep -F 'Modules: not part of this build')
case "$missing" in
  *GameplayLogin* | *LoadingMatch*) echo "$missing"; exit 1 ;;
esac
[ -n "$tally" ] || { echo "the battle server printed no tally"; exit 1; }
case "$tally" in
  *", 0 move frames"*) echo "the local player sent no move frame"; exit 1 ;;
esac
