#!/usr/bin/env bash
# Prints which folder includes which, and fails on an include that reaches upward:
# store < phones < phonebook < transfer, report, interchange < sync < app.
# Each test suite links one folder's library (and store) and includes nothing above that folder.
set -euo pipefail
cd "$(dirname "$0")/.."
rank() {
  case $1 in
    store) echo 0 ;; phones) echo 1 ;; phonebook) echo 2 ;;
    transfer|report|interchange) echo 3 ;; sync) echo 4 ;; app) echo 5 ;; *) echo -1 ;;
  esac
}
bad=0
declare -A edges=()
for dir in store phones phonebook transfer report interchange sync app; do
  [[ -d $dir ]] || continue
  while IFS=: read -r file target; do
    to=${target%%/*}
    [[ $(rank "$to") -ge 0 && $to != "$dir" ]] || continue
    edges["$dir -> $to"]=1
    if (( $(rank "$to") >= $(rank "$dir") )); then
      echo "upward or sideways include: $file includes $target" >&2
      bad=1
    fi
  done < <(grep -HoE '^#include "[a-z]+/[^"]+"' "$dir"/*.h "$dir"/*.cpp 2>/dev/null | sed -E 's/#include "([^"]+)"/\1/')
done
printf '%s\n' "${!edges[@]}" | sort

# The headers a test source reads, its own and those of the tests folder that it includes.
test_includes() {
  local file=$1 depth=${2:-0} header
  if [[ ! -f $file ]] || ((depth > 8)); then
    echo "!$file" # a suite without its source, or headers that include each other
    return
  fi
  grep -oE '^#include "[^"]+"' "$file" | sed -E 's/#include "([^"]+)"/\1/' | while read -r header; do
    if [[ -f tests/$header ]]; then
      test_includes "tests/$header" $((depth + 1))
    else
      echo "$header"
    fi
  done
}
while read -r name libs; do
  folder=store
  for lib in $libs; do
    [[ $lib == ondrevo_* ]] || continue
    lib=${lib#ondrevo_}
    [[ $lib == store ]] && continue
    if [[ $folder != store ]]; then
      echo "test $name links two folders' libraries: ondrevo_$folder and ondrevo_$lib" >&2
      bad=1
    fi
    folder=$lib
  done
  echo "test $name -> $folder"
  for target in $(test_includes "tests/$name.cpp" | sort -u); do
    if [[ $target == !* ]]; then
      echo "test $name: cannot follow ${target#!}" >&2
      bad=1
      continue
    fi
    to=${target%%/*}
    (( $(rank "$to") >= 0 )) || continue
    if (( $(rank "$to") > $(rank "$folder") )) || { (( $(rank "$to") == $(rank "$folder") )) && [[ $to != "$folder" ]]; }; then
      echo "test $name (folder $folder) includes $target" >&2
      bad=1
    fi
  done
done < <(sed -nE 's/^ondrevo_test\(([a-z_]+) ([^)]*)\)/\1 \2/p' tests/CMakeLists.txt)
exit $bad
