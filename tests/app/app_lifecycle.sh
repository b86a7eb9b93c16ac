#!/usr/bin/env bash
# The application under a bare X server (no window manager, no tray): it starts
# with --no-window, a second launch hands over to it and ends at once, and
# SIGTERM ends it cleanly. Skipped without Xvfb.
# Usage: app_lifecycle.sh <orvalie> <work folder>
set -u
program=$1
work=$2
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb missing"; exit 77; }
support="$(cd "$(dirname "$0")/../support" && pwd)"
. "$support/waits.sh"
. "$support/x_session.sh"

first=""
cleanup() { stop_processes $first "${x_pids[@]}"; }
trap cleanup EXIT
fail() { echo "FAILED: $*"; cat "$work"/*.log 2>/dev/null; exit 1; }

rm -rf "$work"
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" ORVALIE_DB="$work/db.sqlite"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="orvalie.app.info=true"
X_SCREEN=1280x800x24 start_x_session none "$work/x" || fail "no X server"

"$program" --no-window >"$work/first.log" 2>&1 &
first=$!
# Up once it has looked for a tray, which comes after it listens for other launches.
started() { grep -q "Pas de zone de notification" "$work/first.log" || ended "$first"; }
until_true 60 started || true
ended "$first" && fail "the first copy did not survive without a tray"
grep -q "Pas de zone de notification" "$work/first.log" || fail "the missing tray was not reported"

timeout 60 "$program" >"$work/second.log" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "the second launch ended with $status"
grep -q "premier plan" "$work/second.log" || fail "the second launch did not hand over"
kill -0 "$first" 2>/dev/null || fail "the first copy ended after the hand-over"

kill -TERM "$first"
until_true 30 ended "$first" || fail "SIGTERM did not end the first copy"
wait "$first"
status=$?
first=""
[ "$status" -eq 0 ] || fail "SIGTERM ended the first copy with $status"
echo "lifecycle OK"
