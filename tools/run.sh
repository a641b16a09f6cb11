#!/usr/bin/env bash
# Sets up, builds and runs the headless client on its embedded defaults and the
# sample content. Extra arguments go to the client (see `kestrow --help`).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target kestrow
if [ $# -eq 0 ]; then
  set -- --frames 300
fi
exec build/release/app/kestrow --content content "$@"
