#!/usr/bin/env bash
# The running program under Xvfb with openbox: a second launch with an
# "orvalie:" link pauses and resumes it; Ctrl+Alt+Super+C opens the quick
# switcher, Escape closes it, a digit makes a project active, a click in another
# Orvalie window leaves it open and a click in another application closes it.
# Usage: links_and_hot_key.sh <orvalie> <work folder>
set -u
program=$1
work=$2
for tool in Xvfb openbox xprop xdotool sqlite3 xmessage; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool missing"; exit 77; }
done
support="$(cd "$(dirname "$0")/../support" && pwd)"
. "$support/waits.sh"
. "$support/x_session.sh"

rm -rf "$work"
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" ORVALIE_DB="$work/db.sqlite"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export QT_LOGGING_RULES="orvalie.*.info=true"

app=""
other=""
cleanup() { stop_processes $other $app "${x_pids[@]}"; }
trap cleanup EXIT
fail() { echo "FAILED: $*"; cat "$work/app.log" "$work"/x/*.log 2>/dev/null; exit 1; }

# Waits up to 60 s for a shell command to succeed.
wait_for() { until_true 60 sh -c "$1" >/dev/null 2>&1; }

X_SCREEN=1280x800x24 start_x_session openbox "$work/x" || fail "no X session"

QT_QPA_PLATFORM=offscreen "$program" --migrate >/dev/null 2>&1 || fail "--migrate"
sqlite3 "$ORVALIE_DB" "INSERT INTO project (name, color) VALUES ('Refonte', 'teal'), ('Lostec', 'peach');" \
    || fail "no project inserted"

QT_QPA_PLATFORM=xcb "$program" --no-window >"$work/app.log" 2>&1 &
app=$!
# Recording starts once it listens for other launches.
wait_for "grep -q 'Suivi démarré' '$work/app.log' || ! kill -0 $app"
kill -0 "$app" 2>/dev/null || fail "the program ended"
grep -q 'Suivi démarré' "$work/app.log" || fail "the program did not start"

QT_QPA_PLATFORM=xcb timeout 60 "$program" 'orvalie://pause?minutes=5' >"$work/second.log" 2>&1 \
    || fail "the second launch failed: $(cat "$work/second.log")"
wait_for "grep -q 'Suivi en pause' '$work/app.log'" || fail "the link did not pause recording"
# The pause is kept in the preferences: read it back from there.
wait_for "grep -rq '^pausedUntil' '$XDG_CONFIG_HOME'" || fail "no pause in the preferences"
QT_QPA_PLATFORM=xcb timeout 60 "$program" 'orvalie://reprendre' >"$work/third.log" 2>&1 \
    || fail "the third launch failed"
wait_for "grep -q 'Commande reprendre' '$work/app.log'" || fail "the link did not reach the program"
wait_for "! grep -rq '^pausedUntil' '$XDG_CONFIG_HOME'" || fail "the link did not resume recording"

# The window title "Sélecteur rapide", matched on its ASCII part whatever the locale.
title="lecteur rapide"
# Gives the switcher the keyboard: on a loaded machine the window found may not
# be the one shown yet, so it is found and activated again until it has the focus.
switcher_focused() {
  local panel
  panel=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n1)
  [ -n "$panel" ] || return 1
  xdotool windowactivate --sync "$panel" >/dev/null 2>&1 || true
  xdotool getactivewindow getwindowname 2>/dev/null | grep -q "$title"
}
focus_switcher() { until_true 60 switcher_focused || fail "the switcher never got the keyboard"; }
switcher_shown() { xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; }
# Presses the hot key until the switcher shows: under heavy load the server may
# drop a synthetic key chord, but not six in a minute.
open_switcher() {
  local try
  for try in 1 2 3 4 5 6; do
    xdotool key ctrl+alt+super+c
    until_true 10 switcher_shown && return 0
  done
  fail "$1"
}
xdotool mousemove 640 400
open_switcher "the hot key did not open the switcher"
focus_switcher
xdotool key Escape
wait_for "! xdotool search --onlyvisible --name '$title'" || fail "Escape did not close the switcher"

open_switcher "the switcher did not open again"
focus_switcher
xdotool key 2
wait_for "grep -q 'Projet actif : [1-9]' '$work/app.log'" || fail "the digit chose no project"
wait_for "! xdotool search --onlyvisible --name '$title'" || fail "the switcher stayed open after a choice"

# The main window at the top left, another application above it.
QT_QPA_PLATFORM=xcb timeout 60 "$program" 'orvalie://ouvrir' >"$work/fourth.log" 2>&1 || fail "the fourth launch failed"
wait_for "xdotool search --onlyvisible --name '^Orvalie\$'" || fail "the link did not open the main window"
main=$(xdotool search --onlyvisible --name '^Orvalie$' | head -n1)
xdotool windowmove --sync "$main" 0 100 2>/dev/null || true
xmessage -geometry 200x60+0+0 "autre application" >/dev/null 2>&1 &
other=$!
wait_for "xdotool search --onlyvisible --name '^xmessage\$'" || fail "no other application"
sleep 0.5
# The switcher at the right: the main window's page header stays uncovered.
xdotool mousemove 1000 450
open_switcher "the switcher did not open a third time"
focus_switcher
xdotool mousemove 320 160 click 1
sleep 1
xdotool search --onlyvisible --name "$title" >/dev/null || fail "a click in another Orvalie window closed the switcher"
xdotool mousemove 100 15 click 1
wait_for "! xdotool search --onlyvisible --name '$title'" || fail "a click in another application left the switcher open"
echo "links and hot key OK"
