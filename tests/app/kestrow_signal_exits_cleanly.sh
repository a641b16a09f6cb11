#!/bin/sh
# A signal ends the run cleanly at the next frame, with exit code 0. The signal is sent once the
# client has printed its first line (its handlers are in place before that), not after a fixed
# time: a loaded machine may take longer than any such time to start it. Arguments: the client,
# the content folder.
set -u
client=$1
content=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
XDG_DATA_HOME="$data" "$client" --content "$content" --seconds 60 >"$data/out" 2>&1 &
pid=$!
i=0
while [ $i -lt 1200 ] && ! grep -q '^kestrow: ' "$data/out"; do
  if ! kill -0 $pid 2>/dev/null; then
    break
  fi
  sleep 0.05
  i=$((i + 1))
done
if ! grep -q '^kestrow: ' "$data/out"; then
  cat "$data/out"
  echo "the client printed nothing"
  kill $pid 2>/dev/null
  exit 1
fi
kill -TERM $pid
wait $pid
rc=$?
if [ $rc -ne 0 ]; then
  cat "$data/out"
  echo "exit code $rc after the signal"
fi
exit $rc
