#!/bin/sh
# The battle server killed mid-battle under `--play battle` and `--play quick`, each on a fresh
# data folder against servers of its own: once the client is in the battle and its move frames
# reach the room, the battle server goes (SIGKILL, its port closed). Each refused datagram is one
# connection line, never an exception report; the reconnect window's own end shows the failure
# box, which ends the run with exit 1 and the box's text, and the battle driver says the link was
# given up, not that it is back; no "too many errors" box; no reconnect attempt or request once the
# battle state is left.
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

# lose NAME BATTLE_SERVER_ARGS CLIENT_ARGS...: one run in $work/NAME, its log in NAME/out and its
# exit code in NAME/code.
lose() {
  dir="$work/$1"
  room=$2
  shift 2
  mkdir -p "$dir"
  (
    # shellcheck disable=SC2086
    "$battle_server" $room --transcript "$dir/transcript" >"$dir/battle" &
    battle_pid=$!
    wait_listening "$dir/battle" 4 || { echo "the loopback battle server did not start" >"$dir/out"; echo 1 >"$dir/code"; kill $battle_pid; exit; }
    KESTROW_BATTLE_SERVER=$(sed -n 's/^listening \([a-z]*\) \(.*\)$/\1=\2/p' "$dir/battle" | paste -sd, -)
    export KESTROW_BATTLE_SERVER
    "$hall_server" >"$dir/listening" &
    hall_pid=$!
    address=$(hall_address "$dir/listening") || { echo 1 >"$dir/code"; kill $battle_pid $hall_pid; exit; }
    XDG_DATA_HOME="$dir" "$client" --content "$content" --account-server "$address" --login anonymous \
      --log-level 15 "$@" >"$dir/out" 2>&1 &
    client_pid=$!
    # The room has the client's move frames after its load end (79): the battle runs. A guard
    # of ten minutes against a client that never gets there.
    waited=0
    while [ $waited -lt 12000 ] && kill -0 $client_pid 2>/dev/null &&
      [ "$(awk -F'\t' '$2 == "in" && $4 == 79 { on = 1 } on && $2 == "in" && $4 == 5 { n++ } END { print n + 0 }' \
        "$dir/transcript" 2>/dev/null)" -lt 30 ]; do
      sleep 0.05
      waited=$((waited + 1))
    done
    kill -9 $battle_pid
    wait $battle_pid 2>/dev/null
    wait $client_pid
    echo $? >"$dir/code"
    kill $hall_pid
  ) &
  pids="$pids $!"
}

lose battle "--script battle" --play battle --seed 1 --frames 12000
lose quick "" --play quick:2000 --frames 12000
wait

fail() {
  cat "$work/$1/out"
  echo "$1: $2"
  exit 1
}

for run in battle quick; do
  out="$work/$run/out"
  [ "$(cat "$work/$run/code")" -eq 1 ] || fail $run "the run ended with $(cat "$work/$run/code"), not 1"
  grep -q 'state GameplayLoadingState -> GameplayState' "$out" || fail $run "the battle was never entered"
  grep -q 'message box Cannot connect: Reconnection failed' "$out" || fail $run "no failure box"
  grep -q 'Battle session: no reconnect within 30 s; giving up' "$out" || fail $run "the window did not end it"
  if grep -q 'Too many errors' "$out"; then
    fail $run "the exception count ended the battle"
  fi
  refused=$(grep -c 'KCP connection: KCP datagram' "$out")
  [ "$refused" -ge 1 ] || fail $run "no refused datagram line"
  if grep 'connection: KCP datagram' "$out" | grep -qv 'KCP connection: '; then
    fail $run "a refused datagram was reported as an exception"
  fi
  # The driver's lines after the last loss: the link given up, never back in the room.
  if [ $run = battle ]; then
    last=$(awk '/battle: link to the room lost, reconnecting$/ { tail = "" } { tail = tail $0 "\n" } END { printf "%s", tail }' "$out")
    echo "$last" | grep -q 'battle: link to the room given up$' || fail $run "no line for the link given up"
    if echo "$last" | grep -q 'battle: back in the room$'; then
      fail $run "the run said it was back in the room after the link was given up"
    fi
  fi
  # Nothing of the window once the battle state is left.
  after=$(sed -n '/state GameplayState -> /,$p' "$out" | grep -c 'reconnect attempt\|reconnect request\|Battle session: no reconnect')
  [ "$after" -eq 0 ] || fail $run "$after reconnect lines after the battle state was left"
  echo "$run: exit 1 after $(grep -c 'reconnect attempt' "$out") reconnect attempts, $refused refused datagrams"
done
