#!/usr/bin/env bash
# Runs clang-tidy (checks in .clang-tidy) over every source of a configured and built tree
# (compile_commands.json; the build makes the moc files the sources include). Any finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[[ -f $build/compile_commands.json ]] || { echo "tidy: no $build/compile_commands.json; configure first" >&2; exit 2; }
tidy=$(command -v clang-tidy || command -v clang-tidy-14) || { echo "tidy: clang-tidy is not installed" >&2; exit 2; }
# The program's own sources only: moc's generated files are not ours to change.
mapfile -t files < <(python3 -c '
import json, sys
for entry in json.load(open(sys.argv[1])):
    if "_autogen/" not in entry["file"]:
        print(entry["file"])' "$build/compile_commands.json" | sort -u)
echo "clang-tidy: ${#files[@]} files"
if ! printf '%s\0' "${files[@]}" | xargs -0 -n 2 -P "$(nproc)" "$tidy" -p "$build" --quiet; then
  echo "clang-tidy: findings above (fix them, or disable a check that is noise in .clang-tidy with its reason)" >&2
  exit 1
fi
