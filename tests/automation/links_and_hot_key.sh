#!/bin/sh
# The running program under Xvfb with openbox: a second launch with an
# "orvalie:" link pauses and resumes it; Ctrl+Alt+Super+C opens the quick
# switcher, Escape closes it, a digit makes a project active, a click in another
# Orvalie window leaves it open and a click in another application closes it.
# Usage: links_and_hot_key.sh <orvalie> <work folder>
set -u
program=$1
work=$2
for tool in Xvfb openbox xdotool sqlite3 xmessage; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool missing"; exit 77; }
done

rm -rf "$work"
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" ORVALIE_DB="$work/db.sqlite"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export QT_LOGGING_RULES="orvalie.*.info=true"
unset WAYLAND_DISPLAY

cleanup() {
    [ -n "${other:-}" ] && kill "$other" 2>/dev/null
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
    [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; cat "$work/app.log"; exit 1; }

# Waits up to $2 tenths of a second for a command to succeed.
wait_for() {
    n=0
    while ! sh -c "$1" >/dev/null 2>&1; do
        n=$((n + 1))
        [ "$n" -ge "$2" ] && return 1
        sleep 0.1
    done
}

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
wait_for "[ -s '$work/display' ]" 100 || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
openbox >"$work/openbox.log" 2>&1 &
wm=$!

QT_QPA_PLATFORM=offscreen "$program" --migrate >/dev/null 2>&1 || fail "--migrate"
sqlite3 "$ORVALIE_DB" "INSERT INTO project (name, color) VALUES ('Refonte', 'teal'), ('Lostec', 'peach');" \
    || fail "no project inserted"

QT_QPA_PLATFORM=xcb "$program" --no-window >"$work/app.log" 2>&1 &
app=$!
wait_for "grep -q 'Suivi démarré\|Base ouverte' '$work/app.log'" 150 || fail "the program did not start"
sleep 1
kill -0 "$app" 2>/dev/null || fail "the program ended"

QT_QPA_PLATFORM=xcb timeout 20 "$program" 'orvalie://pause?minutes=5' >"$work/second.log" 2>&1 \
    || fail "the second launch failed: $(cat "$work/second.log")"
wait_for "grep -q 'Suivi en pause' '$work/app.log'" 100 || fail "the link did not pause recording"
# The pause is kept in the preferences: read it back from there.
wait_for "grep -rq '^pausedUntil' '$XDG_CONFIG_HOME'" 100 || fail "no pause in the preferences"
QT_QPA_PLATFORM=xcb timeout 20 "$program" 'orvalie://reprendre' >"$work/third.log" 2>&1 \
    || fail "the third launch failed"
wait_for "grep -q 'Commande reprendre' '$work/app.log'" 100 || fail "the link did not reach the program"
wait_for "! grep -rq '^pausedUntil' '$XDG_CONFIG_HOME'" 100 || fail "the link did not resume recording"

# The window title "Sélecteur rapide", matched on its ASCII part whatever the locale.
title="lecteur rapide"
xdotool mousemove 640 400
xdotool key ctrl+alt+super+c
wait_for "xdotool search --onlyvisible --name '$title'" 100 || fail "the hot key did not open the switcher"
panel=$(xdotool search --onlyvisible --name "$title" | head -n1)
xdotool windowactivate --sync "$panel" 2>/dev/null || true
xdotool key Escape
wait_for "! xdotool search --onlyvisible --name '$title'" 100 || fail "Escape did not close the switcher"

xdotool key ctrl+alt+super+c
wait_for "xdotool search --onlyvisible --name '$title'" 100 || fail "the switcher did not open again"
panel=$(xdotool search --onlyvisible --name "$title" | head -n1)
xdotool windowactivate --sync "$panel" 2>/dev/null || true
xdotool key 2
wait_for "grep -q 'Projet actif : [1-9]' '$work/app.log'" 100 || fail "the digit chose no project"
wait_for "! xdotool search --onlyvisible --name '$title'" 100 || fail "the switcher stayed open after a choice"

# The main window at the top left, another application above it.
QT_QPA_PLATFORM=xcb timeout 20 "$program" 'orvalie://ouvrir' >"$work/fourth.log" 2>&1 || fail "the fourth launch failed"
wait_for "xdotool search --onlyvisible --name '^Orvalie\$'" 100 || fail "the link did not open the main window"
main=$(xdotool search --onlyvisible --name '^Orvalie$' | head -n1)
xdotool windowmove --sync "$main" 0 100 2>/dev/null || true
xmessage -geometry 200x60+0+0 "autre application" >/dev/null 2>&1 &
other=$!
wait_for "xdotool search --onlyvisible --name '^xmessage\$'" 100 || fail "no other application"
sleep 0.5
# The switcher at the right: the main window's page header stays uncovered.
xdotool mousemove 1000 450
xdotool key ctrl+alt+super+c
wait_for "xdotool search --onlyvisible --name '$title'" 100 || fail "the switcher did not open a third time"
panel=$(xdotool search --onlyvisible --name "$title" | head -n1)
xdotool windowactivate --sync "$panel" 2>/dev/null || true
xdotool mousemove 320 160 click 1
sleep 1
xdotool search --onlyvisible --name "$title" >/dev/null || fail "a click in another Orvalie window closed the switcher"
xdotool mousemove 100 15 click 1
wait_for "! xdotool search --onlyvisible --name '$title'" 100 || fail "a click in another application left the switcher open"
echo "links and hot key OK"
