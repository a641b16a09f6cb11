#!/usr/bin/env bash
# Sets up, builds and runs the headless client on its embedded defaults and the
# sample content (tables written from content/ into the build tree and packed into signed
# bundles by tools/bundler), logging in at the loopback hall server (tests/peers/hall/), which this
# script starts unless `--account-server HOST:PORT` names another one. Extra arguments go to the
# client (see `kestrow --help`).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
source tools/jobs.sh

cmake --preset release >/dev/null
# `runnable` is the client, its sample content and both loopback servers; the test command builds
# the same tree the same way.
cmake --build --preset release -j "$jobs" --target runnable
exec tools/loopback-run.sh build/release "$@"
