#!/bin/sh
# After the snapshot of a run at the loopback hall server, the hub names no missing owner for the
# mails, and the transcript shows the follow-ups in their order, each answered: the friend lists,
# the team (when the client has one), the battle record, the offline chat lines and the chat
# language. Arguments: the client, the hall server, the content folder.
set -u
. "$(dirname "$0")/../support/loopback_servers.sh"
client=$1
server=$2
content=$3
data=$(mktemp -d)
"$server" --transcript "$data/transcript" >"$data/listening" &
pid=$!
trap 'kill $pid 2>/dev/null; rm -rf "$data"' EXIT
address=$(hall_address "$data/listening") || exit 1
out=$(XDG_DATA_HOME="$data" "$client" --content "$content" --account-server "$address" --login anonymous \
  --frames 300 --log-level 15 2>&1)
hub=$(echo "$out" | grep -F 'Hall snapshot:')
[ -n "$hub" ] || { echo "no hub line"; echo "$out"; exit 1; }
case "$hub" in *mailInfo*) echo "no owner for the mails: $hub"; exit 1 ;; esac
awk -F '\t' '
  $2 == "out" && $3 == "SyncInfoReply" { snapshot = 1; next }
  !snapshot { next }
  $2 == "in" { asked[$5] = $3; order = order " " $3 }
  $2 == "out" && ($5 in asked) { answered[asked[$5]] = 1 }
  END {
    want = "FriendInfoRequest TeamInfoRequest BattleRecordRequest OfflineChatMessageRequest ChooseChatLangReq"
    n = split(want, names, " "); at = 0; m = split(order, seen, " ")
    for (i = 1; i <= n; i++) {
      found = 0
      for (j = at + 1; j <= m; j++) if (seen[j] == names[i]) { found = j; break }
      if (!found) {
        if (names[i] == "TeamInfoRequest") continue  # no team service in this client
        print "missing or out of order: " names[i] " in" order; exit 1
      }
      if (!(names[i] in answered)) { print "unanswered: " names[i]; exit 1 }
      at = found
    }
  }' "$data/transcript" || { cat "$data/transcript"; exit 1; }
