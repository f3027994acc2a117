#!/usr/bin/env bash
# Sets up, builds the program and makes its Debian package: build/ondrevo_<version>_<arch>.deb.
# Install it with: apt install ./build/ondrevo_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
ONDREVO_TARGET=ondrevo ./scripts/setup.sh
(cd build && cpack -G DEB)
ls build/ondrevo_*.deb
