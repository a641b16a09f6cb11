#!/bin/sh
# Each game mode fought headless against the battle server's room that fights back, as
# `tools/run.sh --loopback-mode NAME --play battle` starts it (in lockstep), all seven side by side with servers of
# their own: each loads its mode's map, opens its mode's HUD, plays the mode's states to the room's
# end and the result screens, and exits 0 back in the hall. The conflict zone's score ends its room
# early with the own camp's win; the attackers take both sites; in the resource mode the player
# hands its carried points in from the HUD (calling the first hand-in off once and starting it
# again) and the room's counts at its end show the exchange, the destructible's damage and
# destruction; in the pick-weapon mode (the time mode's HUD) the player presses the pick button at a
# weapon drop, the room answers and the gun comes into its hand.
# Arguments: the client, the hall server, the battle server, the content folder.
set -u
. "$(dirname "$0")/../../support/loopback_servers.sh"
client=$1
hall_server=$2
battle_server=$3
content=$4
work=$(mktemp -d)
pids=
trap 'kill $pids 2>/dev/null; rm -rf "$work"' EXIT

# play MODE: one run in $work/MODE; its log in MODE/out, its exit code in MODE/code, the battle
# server's lines in MODE/battle.
play() {
  dir="$work/$1"
  mkdir -p "$dir"
  (
    lockstep_servers "$dir" "--script battle --mode $1" "--mode $1" >"$dir/out" ||
      { echo 1 >"$dir/code"; kill $battle_pid $hall_pid; exit; }
    XDG_DATA_HOME="$dir" "$client" --content "$content" --account-server "$address" --login anonymous \
      --log-level 15 --play battle --seed 1 --frames 12000 >"$dir/out" 2>&1
    echo $? >"$dir/code"
    kill $hall_pid
    kill $battle_pid
    wait $battle_pid
  ) &
  pids="$pids $!"
}

# mode, its map's scene, its HUD module
modes="time:Map_Yard:TimeMode kill:Map_Yard:KillMode conflict:Map_Yard:OccupationMode
resource:Map_Yard:ResourceMode attack-defence:Map_Yard:AttackAndDefenceMode conquer:Map_Depot:ConquerMode
pick:Map_Yard:TimeMode"
for row in $modes; do
  play "${row%%:*}"
done
wait

fail() {
  cat "$work/$1/out"
  cat "$work/$1/battle"
  echo "$1: $2"
  exit 1
}

for row in $modes; do
  mode=${row%%:*}
  rest=${row#*:}
  scene=${rest%%:*}
  hud=${rest#*:}
  out="$work/$mode/out"
  [ "$(cat "$work/$mode/code")" -eq 0 ] || fail "$mode" "the run ended with $(cat "$work/$mode/code")"
  for line in "Scene $scene: loaded" "Module: open $hud\$" "battle: mode HUD $hud\$" "battle: mode $hud ended at " \
    'play: back in the hall$'; do
    grep -q "$line" "$out" || fail "$mode" "no line '$line'"
  done
  grep -q "Module: open KillMode" "$out" && [ "$hud" != KillMode ] && fail "$mode" "the kill mode's HUD opened"
  screens=$(sed -n 's/.*result screen \([A-Za-z]*\) at frame [0-9]*.*/\1/p' "$out" | paste -sd' ' -)
  [ "$screens" = "BattleEnd BattleResultRank BattleResultReward" ] || fail "$mode" "result screens in order: $screens"
  grep -q "^loopback battle server: at the room's end, ids in .* 81x[0-9]" "$work/$mode/battle" ||
    fail "$mode" "no mode state among the room's counts"
  grep "battle: mode $hud ended\|room over" "$out" "$work/$mode/battle" | sed 's/^.*: \(battle\|loopback\)/\1/'
done

grep -q 'room over, team 1 won after \(1[0-9]\|2[0-9]\) s' "$work/conflict/battle" ||
  fail conflict "the zone's score did not end the room early for the own camp"
grep -q 'room over, team 2 won' "$work/attack-defence/battle" || fail attack-defence "the defenders kept a site"
grep -q 'battle: hand in the carried points$' "$work/resource/out" || fail resource "no hand-in pressed"
grep -q 'battle: call off the hand-in$' "$work/resource/out" || fail resource "the first hand-in was not called off"
grep -q 'battle: mode ResourceMode ended at 35:10,' "$work/resource/out" || fail resource "the points were not handed in"
counts=$(grep "^loopback battle server: at the room's end" "$work/resource/battle")
for id in 87 88 89 90 91 92 93 95; do
  case " $counts" in
    *" ${id}x"*) ;;
    *) fail resource "no packet $id among the room's counts: $counts" ;;
  esac
done
grep -q 'battle: pick drop [0-9]* (gun [0-9]*)$' "$work/pick/out" || fail pick "no pick button pressed"
grep -q 'battle: picked gun [0-9]* from drop [0-9]*$' "$work/pick/out" || fail pick "no picked gun in hand"
counts=$(grep "^loopback battle server: at the room's end" "$work/pick/battle")
for id in 126 127; do
  case " $counts" in
    *" ${id}x"*) ;;
    *) fail pick "no packet $id among the room's counts: $counts" ;;
  esac
done
exit 0
