#!/bin/sh
# The application under a bare X server (no window manager, no tray): it starts
# with --no-window, a second launch hands over to it and ends at once, and
# SIGTERM ends it cleanly. Runs itself under xvfb-run; skipped without it.
# Usage: app_lifecycle.sh <orvalie> <work folder>
set -u
program=$1
work=$2
if [ -z "${ORVALIE_UNDER_XVFB:-}" ]; then
    command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run missing"; exit 77; }
    ORVALIE_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x800x24" sh "$0" "$@"
fi

fail() { echo "FAILED: $*"; cat "$work"/*.log 2>/dev/null; exit 1; }

rm -rf "$work"
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" ORVALIE_DB="$work/db.sqlite"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="orvalie.app.info=true"

"$program" --no-window >"$work/first.log" 2>&1 &
first=$!
sleep 2
kill -0 "$first" 2>/dev/null || fail "the first copy did not survive without a tray"

timeout 10 "$program" >"$work/second.log" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "the second launch ended with $status"
grep -q "premier plan" "$work/second.log" || fail "the second launch did not hand over"
kill -0 "$first" 2>/dev/null || fail "the first copy ended after the hand-over"

kill -TERM "$first"
wait "$first"
status=$?
[ "$status" -eq 0 ] || fail "SIGTERM ended the first copy with $status"
grep -q "Pas de zone de notification" "$work/first.log" || fail "the missing tray was not reported"
echo "lifecycle OK"
