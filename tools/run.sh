#!/usr/bin/env bash
# Sets up, builds and runs the headless client on its embedded defaults and the
# sample content (tables written from content/ into the build tree). Extra arguments go to the client (see `kestrow --help`).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target kestrow content_tables content_files
if [ $# -eq 0 ]; then
  set -- --frames 300
fi
exec build/release/app/kestrow --content build/release/content "$@"
