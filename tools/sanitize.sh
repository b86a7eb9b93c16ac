#!/usr/bin/env bash
# Builds the program and its tests with the address and undefined-behaviour sanitizers
# into build-asan/ (ccache is used when present) and runs the tests there. Arguments go
# to ctest (for example -R 'Capture|capture' for a part of the suite).
#
# With fewer than 4 cores the whole sanitizer pass would not fit beside the normal one
# in CI's time: it then builds and runs the unit tests of the areas that hold the data
# and the outside input (storage, sync, import, capture, agent endpoint), each once. ORVALIE_SANITIZE_ALL=1
# asks for the whole pass anyway.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
# -O1 as the sanitizers' own manuals advise, and line tables only: their reports name
# files and lines, and the build costs about half of a full-debug one.
cores="$(nproc)"
pch=OFF
((cores < 4)) && pch=ON
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVALIE_PCH=$pch \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DORVALIE_SANITIZE=ON -DORVALIE_BUILD_TESTS=ON >/dev/null
if ((cores >= 4)) || [ "${ORVALIE_SANITIZE_ALL:-}" = 1 ]; then
  cmake --build "$root/build-asan" --parallel "$cores"
  cd "$root/build-asan"
  ctest --output-on-failure --parallel "$cores" --timeout 1200 "$@"
else
  areas=(storage sync import capture automation)
  echo "Sanitiseurs sur $cores cœurs : tests unitaires de ${areas[*]} seulement"
  cmake --build "$root/build-asan" --parallel "$cores" --target "${areas[@]/#/test_}"
  cd "$root/build-asan"
  # Each test once: their shuffled whole runs already ran in the normal pass.
  ctest --output-on-failure --parallel "$cores" --timeout 1200 -L "^($(IFS='|'; echo "${areas[*]}"))\$" \
    -E '_whole_shuffled$' "$@"
fi
