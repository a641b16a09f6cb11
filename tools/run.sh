#!/usr/bin/env bash
# Sets up, builds and runs the headless client on its embedded defaults and the
# sample content (tables written from content/ into the build tree and packed into signed
# bundles by tools/bundler). Extra arguments go to the client (see `kestrow --help`).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target kestrow sample_content
if [ $# -eq 0 ]; then
  # The log shows the manifest's signature check, the preload bundle, the tables read through the
  # asset loader in bundle mode, each start-up step and the states up to the login state.
  set -- --frames 300 --log-level 15
fi
exec build/release/app/kestrow --content build/release/content "$@"
