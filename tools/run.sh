#!/usr/bin/env bash
# Sets up, builds and runs the headless client on its embedded defaults and the
# sample content (tables written from content/ into the build tree and packed into signed
# bundles by tools/bundler). Extra arguments go to the client (see `kestrow --help`).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target kestrow content_tables content_files content_bundles content_screens \
  content_languages content_fonts content_language_fonts
if [ $# -eq 0 ]; then
  # The log shows the manifest's signature check, the preload bundle and the tables read
  # through the asset loader in bundle mode.
  set -- --frames 300 --log-level 15
fi
exec build/release/app/kestrow --content build/release/content "$@"
