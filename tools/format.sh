#!/usr/bin/env bash
# Formats every tracked C++ file with the repository's .clang-format (--check: report only).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(-i)
if [ "${1:-}" = "--check" ]; then
  mode=(--dry-run -Werror)
fi
git ls-files '*.h' '*.cpp' | xargs clang-format "${mode[@]}"
