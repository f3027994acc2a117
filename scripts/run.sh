#!/usr/bin/env bash
# Sets up, builds and starts Ondrevo. Its database, PhoneBook.mdb, lives beside the program in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "Ondrevo is a desktop program and needs a graphical display, but DISPLAY and WAYLAND_DISPLAY are not set." >&2
  echo "Run this command from a desktop session (or under Xvfb: xvfb-run ./scripts/run.sh)." >&2
  exit 2
fi
exec ./build/ondrevo
