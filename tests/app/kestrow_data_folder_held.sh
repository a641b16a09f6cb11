#!/bin/sh
# A data folder is held by one client at a time: a second client started on it refuses with one
# line and exit code 1 at once, and the first runs on to its own end (exit 0). Arguments: the
# client, the content folder.
set -u
client=$1
content=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
XDG_DATA_HOME="$data" "$client" --content "$content" --seconds 60 >"$data/first" 2>&1 &
pid=$!
i=0
while [ $i -lt 1200 ] && ! grep -q '^kestrow: ' "$data/first"; do
  if ! kill -0 $pid 2>/dev/null; then
    break
  fi
  sleep 0.05
  i=$((i + 1))
done
XDG_DATA_HOME="$data" "$client" --content "$content" --frames 30 >"$data/second" 2>&1
second=$?
failed=0
want="kestrow: data folder $data/kestrow is held by another client"
if [ $second -ne 1 ] || [ "$(cat "$data/second")" != "$want" ]; then
  echo "the second client: exit $second (want 1), output (want only: $want):"
  cat "$data/second"
  failed=1
fi
if ! kill -0 $pid 2>/dev/null; then
  echo "the first client did not run on"
  failed=1
fi
kill -TERM $pid 2>/dev/null
wait $pid
first=$?
if [ $first -ne 0 ]; then
  echo "the first client: exit $first (want 0)"
  cat "$data/first"
  failed=1
fi
exit $failed
