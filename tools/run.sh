#!/usr/bin/env bash
# Sets up, builds and runs the headless client on its embedded defaults and the
# sample content (tables written from content/ into the build tree and packed into signed
# bundles by tools/bundler), logging in at the loopback hall server (tests/hall/), which this
# script starts unless `--account-server HOST:PORT` names another one. Extra arguments go to the
# client (see `kestrow --help`).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target kestrow kestrow_hall_server sample_content
if [ $# -eq 0 ]; then
  # The log shows the manifest's signature check, the preload bundle, the tables read through the
  # asset loader in bundle mode, each start-up step and each state the client goes through.
  set -- --frames 300 --log-level 15
fi

account=()
if [[ " $* " != *" --account-server "* ]]; then
  listening="$(mktemp)"
  build/release/tests/hall/kestrow_hall_server >"$listening" &
  server=$!
  trap 'kill "$server" 2>/dev/null; rm -f "$listening"' EXIT
  for _ in $(seq 100); do
    grep -q '^listening ' "$listening" && break
    sleep 0.05
  done
  address="$(sed -n 's/^listening \(.*\)$/\1/p' "$listening")"
  if [ -z "$address" ]; then
    echo "run.sh: the loopback hall server did not start" >&2
    exit 1
  fi
  account=(--account-server "$address")
fi
build/release/app/kestrow --content build/release/content "${account[@]}" "$@"
