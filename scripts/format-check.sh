#!/usr/bin/env bash
# Checks that the C++ lines changed since a base commit (default: main) follow .clang-format;
# prints the layout clang-format wants and fails when they differ. Untouched lines are left alone.
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-main}
out=$(git clang-format --style=file --diff --extensions cpp,h "$base" -- 2>&1) || { echo "$out" >&2; exit 2; }
case $out in
  "" | "no modified files to format" | "clang-format did not modify any files") exit 0 ;;
esac
echo "$out"
echo "format-check: the lines above differ from .clang-format (git clang-format $base applies it)" >&2
exit 1
