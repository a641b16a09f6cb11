#!/bin/sh
# The issue's run of the teaching battle unattended on a fresh data folder, against the loopback
# hall server's new account (`--snapshot first-steps`) and the battle server's teaching room
# (`--script teach`), as `tools/run.sh --loopback-snapshot first-steps --play teach` starts them:
# the character choice is confirmed once it shows, however long the login took (its lock panel's
# skill icon held first for the skill's tip), the novice choice
# plays the teaching battle,
# its overlay opens, its welcome is tapped away, the view is turned to the drag guide's marker, the
# fire button is pressed through the mask, the command set is confirmed, the player walks into the
# zone as the move guide leads, record 7 and the end (999) reach the server, the
# zone is taken, the client leaves for the hall, where the teaching segment ends (the hall server
# pushes the beginner mission it finished), and the run exits 0.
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
lockstep_servers "$data" "--script teach" "--snapshot first-steps" || exit 1
out=$(XDG_DATA_HOME="$data" "$client" --content "$content" --account-server "$address" --login anonymous \
  --play teach --frames 6000 --log-level 15 2>&1)
code=$?
kill "$battle_pid" "$hall_pid"
wait "$battle_pid" "$hall_pid" 2>/dev/null
battle=$(grep '^loopback battle server: ' "$data/battle")
hall=$(grep '^loopback hall server: ' "$data/listening")
echo "$battle"
echo "$hall"
[ "$code" -eq 0 ] || { echo "$out"; echo "the run ended with $code"; exit 1; }
order=$(echo "$out" | sed -n 's/.*state \([A-Za-z]*\) -> \([A-Za-z]*\).*/\2/p' | paste -sd' ' -)
case " $order " in
  *" ChooseProfessionState GameplayLoadingState GameplayState MainUILoadingState MainUIState "*) ;;
  *) echo "$out"; echo "states in order: $order"; exit 1 ;;
esac
# In order: the lock panel's skill tip read while its icon is held, the welcome tapped away, the view
# turned by the touch pad to the drag guide's marker, the fire button pressed through the mask's hole,
# the walk the move guide leads with the joystick, then the zone.
lines='tip shows while its icon is held
tip closed with the lift
teach: pressing ChooseCharacter/BtnSure
Module: open BattleTutorial
teach: tapping the full-screen tip
Module: open TouchPad
teach: drag 1 on the touch pad by
Module: open GamePlayButton
tutorial mask: over FireButton
teach: pressing FireButton through the mask
Module: open Joystick
teach: the move guide leads from
teach: joystick forward (1) along the arrow line
circle is gone; the joystick let go
teaching battle: zone 0 taken
tutorial: segment 0 done'
prev=0
old_ifs=$IFS
IFS='
'
for line in $lines; do
  at=$(echo "$out" | grep -n -F -m1 "$line" | cut -d: -f1)
  if [ -z "$at" ] || [ "$at" -le "$prev" ]; then
    IFS=$old_ifs
    echo "$out"; echo "no line after log line $prev: $line"; exit 1
  fi
  prev=$at
done
IFS=$old_ifs
expected='loopback battle server: teach request 1 confirmed
loopback battle server: teach step 7
loopback battle server: teach step 999'
[ "$(echo "$battle" | grep 'teach ')" = "$expected" ] || { echo "the teaching room heard: $battle"; exit 1; }
for line in 'novice choice 1' 'tutorial segment 0 done' 'main-line mission 102 finished'; do
  echo "$hall" | grep -q "$line" || { echo "the hall server heard: $hall"; exit 1; }
done
