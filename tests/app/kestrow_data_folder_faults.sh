#!/bin/sh
# Planted data folders, one run each on a folder of its own: a hand-made hot-patch bundle beside a
# downloaded list that names it is refused and the packaged set runs; a folder or a FIFO in place
# of the preferences, the device id or the downloaded list is named, kept aside and the run goes
# on; a lock file that cannot be opened or taken refuses the run with exit code 1. A FIFO once
# held the start-up for ever, so each run has a time limit. Arguments: the client, the content
# folder, the bundler.
set -u
client=$1
content=$2
bundler=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The planted set: signed, but with a key of its own, and a list of a later build naming it.
mkdir -p "$work/planted/LuaScript/Preload/Hotfix"
echo "print('planted patch ran')" >"$work/planted/LuaScript/Preload/Hotfix/Hotfix.lua"
echo '{"bundles":[{"name":"luascript/hotfix.bytes","files":["LuaScript/Preload/Hotfix/Hotfix.lua"]}]}' \
  >"$work/layout.json"
"$bundler" keygen "$work/keys" "$work/key.h" >/dev/null &&
  "$bundler" pack "$work/layout.json" "$work/planted" "$work/packed" Linux "$work/keys" 133900000000000000 \
    >/dev/null || { echo "cannot make the planted bundle"; exit 1; }

plant_bundle() {
  cp "$work/packed/AssetBundles/Linux/Linux.bytes" "$1/AssetBundles/Linux/"
  mkdir -p "$1/AssetBundles/Linux/luascript"
  cp "$work/packed/AssetBundles/Linux/luascript/hotfix.bytes" "$1/AssetBundles/Linux/luascript/"
  cp "$work/packed/StreamingFileList.json" "$1/AssetBundles/Linux/Linux.bytes_downloaded"
}
dir_prefs() { mkdir "$1/PlayerPrefs.json"; }
fifo_prefs() { mkfifo "$1/PlayerPrefs.json"; }
dir_device_id() { mkdir "$1/device-id"; }
fifo_device_id() { mkfifo "$1/device-id"; }
dir_list() { mkdir "$1/AssetBundles/Linux/Linux.bytes_downloaded"; }
fifo_list() { mkfifo "$1/AssetBundles/Linux/Linux.bytes_downloaded"; }
dir_lock() { mkdir "$1/.lock"; }
fifo_lock() { mkfifo "$1/.lock"; }
closed_lock() { touch "$1/.lock" && chmod 000 "$1/.lock"; }

# One case: the planting, the exit code, a line the output must hold (KDIR stands for the data
# folder) and optionally a line it must not hold.
run_case() {
  plant=$1
  want_rc=$2
  data=$(mktemp -d "$work/$plant.XXXXXX")
  kdir="$data/kestrow"
  want=$(printf '%s' "$3" | sed "s|KDIR|$kdir|g")
  unwanted=${4:-}
  mkdir -p "$kdir/AssetBundles/Linux"
  "$plant" "$kdir"
  XDG_DATA_HOME="$data" timeout 120 "$client" --content "$content" --frames 60 --log-level 15 \
    >"$data/out" 2>&1
  rc=$?
  if [ "$rc" -ne "$want_rc" ] || ! grep -qF -- "$want" "$data/out" ||
    { [ -n "$unwanted" ] && grep -qF -- "$unwanted" "$data/out"; }; then
    echo "FAILED: $plant: exit $rc (want $want_rc), want the line: $want${unwanted:+, and not: $unwanted}"
    cat "$data/out"
    return 1
  fi
}

pids=""
start_case() {
  run_case "$@" &
  pids="$pids $!"
}

start_case plant_bundle 0 \
  "Bundles: the stored copy KDIR/AssetBundles/Linux/luascript/hotfix.bytes is refused (" "planted patch ran"
start_case plant_bundle 0 "hot-patch 1 applied" "planted patch ran"
start_case plant_bundle 0 "Bundles: the downloaded build has no signed manifest of its own (manifest signature does not verify)"
start_case dir_prefs 0 "Preferences: cannot read KDIR/PlayerPrefs.json: not a regular file; starting with no preferences"
start_case fifo_prefs 0 "Preferences: cannot read KDIR/PlayerPrefs.json: not a regular file; starting with no preferences"
start_case dir_device_id 0 "Engine: KDIR/device-id (cannot read KDIR/device-id: not a regular file) is kept as KDIR/device-id.unreadable"
start_case fifo_device_id 0 "Engine: KDIR/device-id (cannot read KDIR/device-id: not a regular file) is kept as KDIR/device-id.unreadable"
start_case dir_list 0 "Bundles: the downloaded list KDIR/AssetBundles/Linux/Linux.bytes_downloaded is unreadable (cannot read KDIR/AssetBundles/Linux/Linux.bytes_downloaded: not a regular file); starting empty"
start_case fifo_list 0 "Bundles: KDIR/AssetBundles/Linux/Linux.bytes_downloaded is kept as KDIR/AssetBundles/Linux/Linux.bytes_downloaded.unreadable"
start_case dir_lock 1 "kestrow: data folder KDIR cannot be locked: cannot open KDIR/.lock: Is a directory"
start_case fifo_lock 1 "kestrow: data folder KDIR cannot be locked: cannot open KDIR/.lock: not a regular file"
# A file the user cannot open (the super-user opens any).
if [ "$(id -u)" -ne 0 ]; then
  start_case closed_lock 1 "kestrow: data folder KDIR cannot be locked: cannot open KDIR/.lock: Permission denied"
fi
failed=0
for pid in $pids; do
  wait "$pid" || failed=1
done
exit $failed
