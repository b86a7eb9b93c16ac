#!/usr/bin/env bash
# Configures and builds into build/ (ccache is used when present). Arguments go to
# the configuration (tools/run.sh: -DORVALIE_BUILD_TESTS=OFF, the program alone).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX="$HOME/.local" "$@" >/dev/null
cmake --build "$root/build" --parallel "$(nproc)"
