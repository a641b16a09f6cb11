#!/usr/bin/env bash
# Formats every tracked C++ file with the repository's .clang-format; with --check, changes nothing
# and fails with the list of files that are not formatted. Only tracked files count: build trees
# and generated code are never tracked.
set -euo pipefail
cd "$(dirname "$0")/.."

sources() {
  git ls-files -z '*.h' '*.cpp'
}

if [ "${1:-}" != "--check" ]; then
  sources | xargs -0 -P "$(nproc)" -n 32 clang-format -i
  exit 0
fi

# Side by side in batches, each batch's report to a file of its own so that no two interleave;
# one diagnostic per file is enough to name it.
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
sources | xargs -0 -P "$(nproc)" -n 64 sh -c '
  clang-format --dry-run --ferror-limit=1 "$@" 2>"$(mktemp -p "$0")" || true' "$reports"
unformatted=$(cat "$reports"/* |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: \(warning\|error\): code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$unformatted" ]; then
  echo "format: $(wc -l <<<"$unformatted") files are not formatted (tools/format.sh formats them):"
  sed 's/^/  /' <<<"$unformatted"
  exit 1
fi
echo "format: every C++ file is formatted"
