#!/usr/bin/env bash
# The client's resident memory in the hall, split by kind: `tools/hall-memory.sh TREE` runs
# tools/loopback-run.sh TREE to the hall (state MainUIState), waits 8 s for it to settle and prints
# the resident kB of the executable's code, read-only and data pages, the heap, anonymous memory,
# the stack and the shared libraries (from /proc/PID/smaps), then VmRSS.
set -uo pipefail
cd "$(dirname "$0")/.."
tree=$1
log=$(mktemp)
XDG_DATA_HOME=${XDG_DATA_HOME:-$(mktemp -d)} tools/loopback-run.sh "$tree" --frames 900 --log-level 15 >"$log" 2>&1 &
runner=$!
pid=""
while kill -0 "$runner" 2>/dev/null; do
  [ -z "$pid" ] && pid=$(pgrep -P "$runner" -x kestrow | head -1)
  if [ -n "$pid" ] && grep -q -- "-> MainUIState at" "$log"; then
    sleep 8
    exe=$(readlink "/proc/$pid/exe")
    awk -v exe="$exe" '
      /^[0-9a-f]+-[0-9a-f]+ / {
        path = $6; perms = $2
        if (path == exe) key = (perms ~ /x/ ? "code" : (perms ~ /w/ ? "data" : "read-only"))
        else if (path == "[heap]") key = "heap"
        else if (path ~ /^\[stack/) key = "stack"
        else if (path == "") key = "anonymous"
        else if (path ~ /\.so/) key = "libraries"
        else key = "other"
        next
      }
      $1 == "Rss:" { kb[key] += $2 }
      END { for (k in kb) printf "%-10s %7d kB\n", k, kb[k] }' "/proc/$pid/smaps" | sort -k2 -n -r
    grep VmRSS "/proc/$pid/status"
    break
  fi
  sleep 0.1
done
wait "$runner"
rc=$?
rm -f "$log"
exit "$rc"
