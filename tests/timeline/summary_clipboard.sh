#!/usr/bin/env bash
# Runs the clipboard test of the day-summary card on a private X server, where
# xclip reads what the card copied. Usage: summary_clipboard.sh <test_timeline_views>
set -euo pipefail
for tool in Xvfb xclip; do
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
X_SCREEN=800x600x24 start_x_session none "$work" || exit 1
QT_QPA_PLATFORM=xcb "$1" --gtest_filter='SummaryClipboard.*' 2>&1 | tee "$work/out"
grep -q "\[  PASSED  \] 1 test" "$work/out" && ! grep -q SKIPPED "$work/out"
