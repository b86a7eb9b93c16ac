#!/usr/bin/env bash
# Runs the X11 backend probe on a private X server with an EWMH window manager.
# Usage: x11_backend.sh <probe executable> [arguments...]
# (bench_platform runs the same way: x11_backend.sh build/tests/bench_platform)
# X11_TEST_WM=openbox runs openbox instead of matchbox; X11_TEST_SCREEN sets the
# screen's size (1024x768 unless given); X11_TEST_PANEL=tint2 adds a panel, whose
# strut the window manager takes off the screen's free area.
set -euo pipefail
wm="${X11_TEST_WM:-matchbox}"
wm_tool=matchbox-window-manager
[ "$wm" = openbox ] && wm_tool=openbox
for tool in Xvfb "$wm_tool" xdotool xprop ${X11_TEST_PANEL:-}; do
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

X_SCREEN="${X11_TEST_SCREEN:-1024x768}x24" X_PANEL="${X11_TEST_PANEL:-}" start_x_session "$wm" "$work" || exit 1
"$@"
