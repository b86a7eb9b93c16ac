#!/usr/bin/env bash
# Runs the X11 backend probe on a private X server with an EWMH window manager.
# Usage: x11_backend.sh <probe executable> [arguments...]
# (bench_platform runs the same way: x11_backend.sh build/tests/bench_platform)
# X11_TEST_WM=openbox runs openbox instead of matchbox.
set -euo pipefail
wm="${X11_TEST_WM:-matchbox}"
wm_tool=matchbox-window-manager
[ "$wm" = openbox ] && wm_tool=openbox
for tool in Xvfb "$wm_tool" xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "outil manquant : $tool (voir tools/deps.sh)"; exit 1; }
done
support="$(cd "$(dirname "$0")/../support" && pwd)"
. "$support/waits.sh"
. "$support/x_session.sh"

work="$(mktemp -d)"
cleanup() {
  stop_processes "${x_pids[@]}"
  rm -rf "$work"
}
trap cleanup EXIT

start_x_session "$wm" "$work" || exit 1
"$@"
