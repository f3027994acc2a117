#!/usr/bin/env bash
# Prints which folder includes which, and fails on an include that reaches upward:
# store < phones < phonebook < transfer, report, interchange < sync < app.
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
exit $bad
