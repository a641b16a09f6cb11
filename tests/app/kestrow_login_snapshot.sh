#!/bin/sh
# The login screen's debug picture at the loopback hall server names and draws its buttons'
# sprites. Arguments: the client, the hall server, the content folder, the source folder.
set -u
client=$1
server=$2
content=$3
source=$4
data=$(mktemp -d)
"$server" >"$data/listening" &
pid=$!
trap 'kill $pid 2>/dev/null; rm -rf "$data"' EXIT
i=0
while [ $i -lt 200 ] && ! grep -q '^listening ' "$data/listening"; do
  sleep 0.05
  i=$((i + 1))
done
address=$(sed -n 's/^listening \(.*\)$/\1/p' "$data/listening")
if [ -z "$address" ]; then
  echo "the loopback hall server did not start"
  exit 1
fi
XDG_DATA_HOME="$data" "$client" --content "$content" --account-server "$address" --frames 60 \
  --screen 1400x400 --dpi 160 --ui-snapshot "$data/login.png" || exit 1
python3 "$source/tests/app/login_snapshot_check.py" "$data/login.png"
