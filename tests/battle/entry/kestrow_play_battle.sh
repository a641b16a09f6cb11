#!/bin/sh
# Whole battles played headless on fresh data folders, against the loopback hall server and the
# battle server's room that fights back, as `tools/run.sh --play battle` starts them: in lockstep
# with both servers, so each run's course is its seed's on any machine. Four runs side by side,
# each with servers of its own:
#   - seeds 1 and 2: each goes hall -> battle loading -> battle -> hall loading -> hall, kills, dies,
#     holds and casts an item of its item button, wears its visor, scores, sees the result screens
#     through, logs the account and its figures and exits 0; their `battle:` lines differ; seed 1 writes its pictures (the HUD mid-battle, each result screen);
#   - `--play battle:600` against an endless room stops with exit 1 and its time-out line;
#   - seed 1 against the room that sends the least (`--room-minimal`: no player snapshot after the
#     join reply, the own player's life and place from the load end's snapshot alone) plays its
#     battle through as well.
# Every shot of every run starts at the standing player's head, as the room checks it.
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

# play NAME BATTLE_SERVER_ARGS CLIENT_ARGS...: one run in $work/NAME; its log in NAME/out, its exit
# code in NAME/code, the battle server's tally in NAME/tally.
play() {
  dir="$work/$1"
  room=$2
  shift 2
  mkdir -p "$dir"
  (
    lockstep_servers "$dir" "$room" "" >"$dir/out" || { echo 1 >"$dir/code"; kill $battle_pid $hall_pid; exit; }
    XDG_DATA_HOME="$dir" "$client" --content "$content" --account-server "$address" --login anonymous \
      --log-level 15 "$@" >"$dir/out" 2>&1
    echo $? >"$dir/code"
    kill $hall_pid
    kill $battle_pid
    wait $battle_pid
    grep '^loopback battle server: ' "$dir/battle" >"$dir/tally"
  ) &
  pids="$pids $!"
}

play seed1 "--script battle" --play battle --seed 1 --snapshots "$work/pictures" --frames 12000
play seed2 "--script battle" --play battle --seed 2 --frames 12000
play endless "--script battle --endless" --play battle:600 --seed 1 --frames 2000
play minimal "--script battle --room-minimal" --play battle --seed 1 --frames 12000
wait

fail() {
  cat "$work/$1/out"
  echo "$1: $2"
  exit 1
}

for run in seed1 seed2 minimal; do
  out="$work/$run/out"
  cat "$work/$run/tally"
  [ "$(cat "$work/$run/code")" -eq 0 ] || fail $run "the run ended with $(cat "$work/$run/code")"
  order=$(sed -n 's/.*state \([A-Za-z]*\) -> \([A-Za-z]*\).*/\2/p' "$out" | paste -sd' ' -)
  case " $order " in
    *" MainUIState GameplayLoadingState GameplayState MainUILoadingState MainUIState ") ;;
    *) fail $run "states in order: $order" ;;
  esac
  # An item of the item button is held and cast through the skill states, from the button's press.
  for line in 'battle: kill .* -> ' 'battle: death$' 'battle: score [0-9]*:[0-9]*$' 'account after the battle: ' \
    'battle: action HoldSkill (skill 73[0-9][0-9])$' 'battle: action CastSkill (skill 73[0-9][0-9])$' \
    'run: cpu [0-9.]* s over [0-9.]* s wall, peak [0-9]* MB$'; do
    grep -q "$line" "$out" || fail $run "no line '$line'"
  done
  # The battle as it sounded (the sample content's sound ids): shots, reloads, hits, jumps, landings
  # and deaths; and the seeds' own deaths replayed.
  case $run in
    seed*)
      sounds=" $(sed -n 's/^kestrow: sounds played \(.*\)$/\1/p' "$out" | tr -d ','), "
      for group in '101 102 103 104 105' '111 112 113' '121 122' '132 142' '133 143' '131 141'; do
        heard=no
        for id in $group; do
          case "$sounds" in *" $id x"*) heard=yes ;; esac
        done
        [ $heard = yes ] || fail $run "no sound of $group in the sound line:$sounds"
      done
      grep -q '^kestrow: battle: death replay, the camera on the replay copy$' "$out" || fail $run "no death replay"
      ;;
  esac
  screens=$(sed -n 's/.*result screen \([A-Za-z]*\) at frame [0-9]*.*/\1/p' "$out" | paste -sd' ' -)
  [ "$screens" = "BattleEnd BattleResultRank BattleResultReward" ] || fail $run "result screens in order: $screens"
  case "$(cat "$work/$run/tally")" in
    *", 0 not from the head, "*) ;;
    *) fail $run "a shot did not start at the standing player's head: $(grep -m1 'not from the head (' "$work/$run/battle")" ;;
  esac
  # Each room's course is its seed's: the least room must shoot, its hits are its seed's. No run
  # starts on the death screen: the load end's snapshot gives the own player its life. The room refuses no move frame: the client's moves start where the room placed
  # it (a join, a revival, a reconnect's snapshot) and keep to the gun's speed.
  case "$run:$(cat "$work/$run/tally")" in
    *", 0 shots, "*) fail $run "the room counted no shot" ;;
    seed*" 0 hits accepted"*) fail $run "the room counted no accepted hit" ;;
    *", 0 moves refused, "*) ;;
    *) fail $run "the room refused move frames: $(grep -m3 'refused move' "$work/$run/battle" | paste -sd' ' -)" ;;
  esac
  grep -q "battle: no life yet" "$out" && fail $run "the run started on the death screen"
  # The room refuses a hit on the shooter itself: a shot never meets its own boxes.
  grep -q 'the shooter itself' "$work/$run/battle" && fail $run "a shot hit its shooter: $(grep -m1 'the shooter itself' "$work/$run/battle")"
  # The yard's dressing moves: its fire's sheet sprite from the atlas, its caustics, its embers, and
  # the statue and the gate their clips' events turn.
  for line in 'battle: particle sheet BarrelFire shows fx_flame from the atlas ([1-9][0-9]* held, poolable, .*)$' \
    'battle: caustics Caustics cycle to Caustics_0[23]$' 'battle: trail Embers drawn with [0-9]* points$' \
    'battle: Statue turned to stone and back by its clip$' 'battle: Gate dissolved out and in by its clip, 2 fields$' \
    'battle: BarrelFire texture fitted to its sheet.s sprite: ' 'battle: Gate material GateField takes _FieldDir (1.00, 0.00, 0.00)'; do
    grep -q "$line" "$out" || fail $run "no line '$line'"
  done
  grep 'battle: \|run: cpu' "$out" | sed 's/^kestrow: //'
done
# The seeds' players use the visor of their second skill button (one seed at least, as its turn
# comes): its locks and the camera's look, which goes off with each visor (but the last, when the
# battle ends while it is worn).
# (The room sends 109 too, on the own player's rescues, which the course of a run decides.)
visor_seeds=0
for run in seed1 seed2; do
  grep -q 'battle: visor \(locked\|on, no enemy\)' "$work/$run/out" &&
    grep -q 'battle: camera effect visor look on (grain on, vignette on)$' "$work/$run/out" &&
    visor_seeds=$((visor_seeds + 1))
  ons=$(grep -c 'battle: camera effect visor look on (grain on, vignette on)$' "$work/$run/out")
  offs=$(grep -c 'battle: camera effect visor look off$' "$work/$run/out")
  [ "$offs" -ge $((ons - 1)) ] || fail $run "the visor's look went on $ons times and off $offs times"
  # One of the others leaves near the end; each team's first kill starts its kill timer. (The own
  # player's revivals bring the rifle's record, 24, when its death comes early enough.)
  grep -q 'battle: player [A-Za-z]* ([0-9]*) left the room$' "$work/$run/out" || fail $run "nobody left the room"
  sent=" $(sed -n "s/.*at the room's end, ids in .*; out //p" "$work/$run/tally" | head -1) "
  for id in 13 29 43; do
    case "$sent" in
      *" ${id}x"*) ;;
      *) fail $run "the room sent no $id: $sent" ;;
    esac
  done
  # One of the others fires its launcher, whose rockets fly from it; the grenade is held by its own
  # model; the explosion's parts are the quality's and its shockwave restarts on each blast.
  for line in 'battle: rocket of player [0-9]* flies from its launcher$' 'battle: item model of .* in hand$' \
    'battle: effect Fx_Explosion(Clone) keeps [1-3] of its 3 renderers' 'battle: Shockwave tween restarted [0-9]* times'; do
    grep -q "$line" "$work/$run/out" || fail $run "no line '$line'"
  done
  # The room drops the link once: the client reconnects (42, answered by 43 with the room as it
  # stands) and plays on with the room's players and objects.
  for line in 'battle: link to the room lost, reconnecting$' 'battle: back in the room$'; do
    grep -q "$line" "$work/$run/out" || fail $run "no line '$line'"
  done
  # Until the room's answer, frames of objects made while the link was down are dropped; after it
  # the snapshot has made every object the room still holds.
  lost=$(sed -n '/battle: back in the room$/,$p' "$work/$run/out" | grep -m1 'which the battle does not hold')
  [ -z "$lost" ] || fail $run "the reconnect lost an object: $lost"
done
[ "$visor_seeds" -gt 0 ] || fail seed1 "neither seed wore the visor with its look and locks"
# The item button's second item, the seeker mine, finds its route while held (in one run at least,
# as the button's turn comes).
grep -q 'battle: seeker mine route of [0-9]* points' "$work/seed1/out" "$work/seed2/out" "$work/minimal/out" ||
  fail seed1 "no seeker mine route in any run"
# The weapon switcher's drag brings the next gun up (the room's answer) and the sight, crouch and
# auto-fire buttons work, in one run at least (which lulls a fight leaves is its seed's).
for line in 'play: switch to gun [0-9]*$' 'battle: sight up$' 'battle: sight down$' 'battle: crouched$' \
  'battle: stood up$' 'battle: auto fire on, the fire button hidden$' \
  'battle: the fire button follows the thumb and turns the view$' \
  'battle: riot shield raised (skill 7302)$' 'battle: riot shield at work, as the room has it$' \
  'battle: riot shield held$' 'battle: riot shield put down$'; do
  grep -q "$line" "$work/seed1/out" "$work/seed2/out" "$work/minimal/out" ||
    fail seed1 "no line '$line' in any run"
done
# The same road with another seed takes another course.
grep -o 'battle: .*' "$work/seed1/out" >"$work/seed1.battle"
grep -o 'battle: .*' "$work/seed2/out" >"$work/seed2.battle"
cmp -s "$work/seed1.battle" "$work/seed2.battle" && fail seed2 "its battle: lines are those of seed 1"

for picture in hud BattleEnd BattleEnd-showcase BattleResultRank BattleResultReward; do
  ls "$work/pictures/"*"-$picture.png" >/dev/null 2>&1 || fail seed1 "no picture of $picture in $(ls "$work/pictures" 2>&1 | paste -sd' ' -)"
done
ls "$work/pictures"

[ "$(cat "$work/endless/code")" -eq 1 ] || fail endless "the endless run ended with $(cat "$work/endless/code")"
grep -q 'kestrow: battle: time-out after 600 frames$' "$work/endless/out" || fail endless "no time-out line"
grep -q 'result screen ' "$work/endless/out" && fail endless "the endless room ended the battle"
grep 'time-out\|run: cpu' "$work/endless/out"
exit 0
