#!/usr/bin/env bash
# Sets up, builds the program and makes its Debian package: build/ondrevo_<version>_<arch>.deb.
# Install it with: apt install ./build/ondrevo_*.deb. Installs only what building needs, never the
# test tools.
set -euo pipefail
cd "$(dirname "$0")/.."
ONDREVO_BUILD_ONLY=1 ONDREVO_TARGET="ondrevo ondrevo_docs" ./scripts/setup.sh
(cd build && cpack -G DEB)
ls build/ondrevo_*.deb
