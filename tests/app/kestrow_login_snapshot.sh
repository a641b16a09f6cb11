#!/bin/sh
# The login screen's debug picture at the loopback hall server names and draws its buttons'
# sprites, on a screen of the design size so that a texel is a pixel. Arguments: the client, the hall
# server, the content folder, the source folder.
set -u
. "$(dirname "$0")/../support/loopback_servers.sh"
client=$1
server=$2
content=$3
source=$4
data=$(mktemp -d)
"$server" >"$data/listening" &
pid=$!
trap 'kill $pid 2>/dev/null; rm -rf "$data"' EXIT
address=$(hall_address "$data/listening") || exit 1
XDG_DATA_HOME="$data" "$client" --content "$content" --account-server "$address" --frames 60 \
  --screen 1920x1080 --dpi 160 --ui-snapshot "$data/login.png" || exit 1
python3 "$source/tests/app/login_snapshot_check.py" "$data/login.png"
