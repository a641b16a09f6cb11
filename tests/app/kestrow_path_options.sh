#!/bin/sh
# A path option that cannot be used says why on one line and exits 2: a missing path "does not
# exist", a file given for a folder "is not a folder", a folder given for a file "is not a file".
# Arguments: the client.
set -u
client=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
touch "$data/file"
failed=0
check() {
  out=$("$client" "$1" "$2" --frames 1 2>&1)
  rc=$?
  if [ $rc -ne 2 ] || [ "$out" != "kestrow: $3" ]; then
    echo "FAILED: $1 $2: exit $rc, said: $out (want: kestrow: $3)"
    failed=1
  fi
}
check --content "$data/none" "content folder $data/none does not exist"
check --content "$data/file" "content folder $data/file is not a folder"
check --config "$data/none" "configuration file $data/none does not exist"
check --config "$data" "configuration file $data is not a file"
exit $failed
