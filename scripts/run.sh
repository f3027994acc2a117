#!/usr/bin/env bash
# Sets up, builds the program alone and starts it. Its database lives in your data folder
# (~/.local/share/Ondrevo/PhoneBook.mdb), never in the build folder; arguments are passed on
# (./scripts/run.sh --database FILE opens another file).
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "Ondrevo is a desktop program and needs a graphical display, but DISPLAY and WAYLAND_DISPLAY are not set." >&2
  echo "Run this command from a desktop session (or under Xvfb: xvfb-run ./scripts/run.sh)." >&2
  exit 2
fi
ONDREVO_BUILD_ONLY=1 ONDREVO_TARGET=ondrevo ./scripts/setup.sh
data="${XDG_DATA_HOME:-$HOME/.local/share}/Ondrevo"
mkdir -p "$data"
if [[ " $* " == *" --database "* || " $* " == *" --database="* || " $* " == *" -d "* ]]; then
  exec ./build/ondrevo "$@"
fi
exec ./build/ondrevo --database "$data/PhoneBook.mdb" "$@"
