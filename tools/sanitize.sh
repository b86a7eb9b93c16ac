#!/usr/bin/env bash
# Builds the program and its tests with the address and undefined-behaviour sanitizers
# into build-asan/ (ccache is used when present) and runs the tests there. Arguments go
# to ctest (for example -R 'Capture|capture' for a part of the suite).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVALIE_SANITIZE=ON -DORVALIE_BUILD_TESTS=ON >/dev/null
cmake --build "$root/build-asan" --parallel "$(nproc)"
cd "$root/build-asan"
ctest --output-on-failure --parallel "$(nproc)" --timeout 1200 "$@"
