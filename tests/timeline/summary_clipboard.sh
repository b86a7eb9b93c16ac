#!/usr/bin/env bash
# Runs the clipboard test of the day-summary card on a private X server, where
# xclip reads what the card copied. Usage: summary_clipboard.sh <test_timeline_views>
set -euo pipefail
for tool in Xvfb xclip; do
  command -v "$tool" >/dev/null || { echo "outil manquant : $tool (voir tools/deps.sh)"; exit 1; }
done
work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# Xvfb picks a free display number itself and writes it to fd 3; a loaded
# machine may take long to start it, so it is tried again once.
for attempt in 1 2; do
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 1200); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  [ -s "$work/display" ] && break
  kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
done
[ -s "$work/display" ] || { echo "Xvfb n'a pas démarré"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY
QT_QPA_PLATFORM=xcb "$1" --gtest_filter='SummaryClipboard.*' 2>&1 | tee "$work/out"
grep -q "\[  PASSED  \] 1 test" "$work/out" && ! grep -q SKIPPED "$work/out"
