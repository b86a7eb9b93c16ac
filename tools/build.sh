#!/usr/bin/env bash
# Configures and builds into build/ (ccache is used when present). Arguments go to
# the configuration (tools/run.sh: -DORVALIE_BUILD_TESTS=OFF, the program alone).
# Line tables only (-g1): backtraces and the sanitizers' reports still name files and
# lines, and the build takes about a third less time than with full debug information.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
# Precompiled headers under four cores only (CMakeLists.txt says why).
pch=OFF
(($(nproc) < 4)) && pch=ON
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVALIE_PCH=$pch \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DCMAKE_INSTALL_PREFIX="$HOME/.local" "$@" >/dev/null
cmake --build "$root/build" --parallel "$(nproc)"
