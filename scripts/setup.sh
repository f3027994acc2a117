#!/usr/bin/env bash
# Installs what the build and the tests need (Debian 12, as root), then configures and builds.
set -euo pipefail
cd "$(dirname "$0")/.."

# What building the program and its package needs; ONDREVO_BUILD_ONLY=1 installs nothing more.
packages=(g++ cmake ninja-build ccache qt6-base-dev libgl-dev libsqlite3-dev qtkeychain-qt6-dev dpkg-dev file
          fonts-liberation libphonenumber-dev libxcb1-dev libqt6svg6 qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
          fonts-noto-cjk fonts-symbola)
# What the tests, the benchmark and the checks need besides.
if [[ "${ONDREVO_BUILD_ONLY:-}" != 1 ]]; then
  packages+=(sqlite3 fontconfig libbenchmark-dev poppler-utils python3-vobject xvfb xauth openbox x11-utils
             desktop-file-utils appstream lintian radicale xandikos vdirsyncer curl openssl clang-tidy khard xdotool)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build_type=${BUILD_TYPE:-RelWithDebInfo}
# ccache keeps compiled objects between builds and between checkouts of the same tree.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$PWD")}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DCMAKE_CXX_COMPILER_LAUNCHER=ccache ${CMAKE_EXTRA:-}
# ONDREVO_TARGET=ondrevo builds the program alone (the run command needs nothing else); several
# targets may be named, separated by blanks.
# shellcheck disable=SC2086 # several targets may be named
cmake --build build ${ONDREVO_TARGET:+--target $ONDREVO_TARGET}
