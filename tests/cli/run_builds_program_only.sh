#!/usr/bin/env bash
# The run command installs and builds what the program needs, nothing of the tests:
# its package list holds no test tool, and a configuration with the tests off
# succeeds without GoogleTest and has no build step under tests/.
# Usage: run_builds_program_only.sh <source folder> <work folder>
set -u
source=$1
work=$2
fail=0
say() { echo "FAIL $*"; fail=1; }

program=$("$source/tools/deps.sh" --list) || say "deps.sh --list failed"
everything=$("$source/tools/deps.sh" --tests --list) || say "deps.sh --tests --list failed"
for p in libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool openbox libreoffice-calc-nogui poppler-utils \
         nodejs sway kwin-wayland gnome-shell; do
  grep -qx "$p" <<<"$program" && say "the run command installs $p"
  grep -qx "$p" <<<"$everything" || say "the test command does not install $p"
done
for p in qt6-base-dev qt6-wayland libsqlite3-dev libsodium-dev qt6-pdf-dev unzip; do
  grep -qx "$p" <<<"$program" || say "the run command lacks $p"
done
grep -Eq '^"\$root/tools/deps.sh"$' "$source/tools/run.sh" || say "run.sh does not call deps.sh without --tests"
grep -q 'build.sh" -DORVALIE_BUILD_TESTS=OFF' "$source/tools/run.sh" || say "run.sh builds the tests"
grep -q 'build.sh" -DORVALIE_BUILD_TESTS=ON' "$source/tools/test.sh" || say "test.sh may skip the tests"

rm -rf "$work"
mkdir -p "$work"
if cmake -S "$source" -B "$work/build" -G Ninja -DORVALIE_BUILD_TESTS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
     -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$work/configure.log" 2>&1; then
  # Outputs named from the build folder, which may itself lie under a tests/ folder.
  targets=$(ninja -C "$work/build" -t targets all 2>/dev/null | sed "s|^$work/build/||")
  grep -q '^orvalie:' <<<"$targets" || say "no program target"
  steps=$(grep -c '^tests/' <<<"$targets")
  [ "$steps" = 0 ] || say "$steps build steps under tests/"
else
  say "the configuration without tests failed"; tail -n 20 "$work/configure.log"
fi
rm -rf "$work"
[ $fail = 0 ] && echo "ok: the run command installs and builds the program only"
exit $fail
