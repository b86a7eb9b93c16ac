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
# The second launch says what it did: it handed the link over, no window came forward.
grep -q 'le lien orvalie://pause?minutes=5 lui est transmis' "$work/second.log" || fail "the second launch did not say it handed the link over: $(cat "$work/second.log")"
! grep -q 'fenêtre est ramenée' "$work/second.log" || fail "the second launch spoke of a window: $(cat "$work/second.log")"
# A link the running copy refuses: the launch says why and fails; nothing changes there.
for refused in 'orvalie://travailler?projet=Inexistant|Projet introuvable' 'orvalie://effacer-tout|Commande inconnue'; do
    QT_QPA_PLATFORM=xcb timeout 60 "$program" "${refused%%|*}" >"$work/refused.log" 2>&1 \
        && fail "the launch with ${refused%%|*} succeeded: $(cat "$work/refused.log")"
    grep -q "${refused#*|}" "$work/refused.log" || fail "the launch did not say why ${refused%%|*} was refused: $(cat "$work/refused.log")"
    ! grep -q 'lui est transmis' "$work/refused.log" || fail "a refused link was said handed over: $(cat "$work/refused.log")"
done
# The pause is kept in the preferences: read it back from there.
wait_for "grep -rq '^pausedUntil' '$XDG_CONFIG_HOME'" || fail "no pause in the preferences"
QT_QPA_PLATFORM=xcb timeout 60 "$program" 'orvalie://reprendre' >"$work/third.log" 2>&1 \
    || fail "the third launch failed"
wait_for "grep -q 'Commande reprendre' '$work/app.log'" || fail "the link did not reach the program"
wait_for "! grep -rq '^pausedUntil' '$XDG_CONFIG_HOME'" || fail "the link did not resume recording"

# The window title "Sélecteur rapide", matched on its ASCII part whatever the locale.
title="lecteur rapide"
switcher_shown() { xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; }
grabs() { grep -c 'clavier pris' "$work/app.log"; }
# Presses the hot key until the switcher shows and holds the keyboard: under
# heavy load the server may drop a synthetic key chord, but not six in a minute.
# Nothing activates it: keys reach it by its grab.
open_switcher() {
  local try before
  before=$(grabs)
  for try in 1 2 3 4 5 6; do
    xdotool key ctrl+alt+super+c
    until_true 10 switcher_shown && break
  done
  switcher_shown || fail "$1"
  wait_for "[ \$(grep -c 'clavier pris' '$work/app.log') -gt $before ]" || fail "$1: the switcher never took the keyboard"
}
active_name() { xdotool getactivewindow getwindowname 2>/dev/null; }

# Another application in front: the switcher opens over it and leaves it the
# active window, so the recorder goes on with its row.
xmessage -geometry 300x80+40+40 "application au premier plan" >/dev/null 2>&1 &
other=$!
wait_for "xdotool search --onlyvisible --name '^xmessage\$'" || fail "no application in front"
front=$(xdotool search --onlyvisible --name '^xmessage$' | head -n1)
xdotool windowactivate --sync "$front" >/dev/null 2>&1 || true
wait_for "[ \"\$(xdotool getactivewindow getwindowname 2>/dev/null)\" = xmessage ]" || fail "xmessage is not in front"
# The recorder has a row for it before the switcher opens.
wait_for "[ \$(sqlite3 -readonly '$ORVALIE_DB' \"SELECT count(*) FROM activity WHERE title = 'xmessage'\" 2>/dev/null || echo 0) -gt 0 ]" \
  || fail "the recorder never recorded the application in front"
xdotool mousemove 640 400
opened_at=$(date +%s.%N)
open_switcher "the hot key did not open the switcher"
[ "$(active_name)" = xmessage ] || fail "the switcher took the front: $(active_name)"
sleep 7
[ "$(active_name)" = xmessage ] || fail "the front application changed while the switcher was open: $(active_name)"
xdotool key Escape
wait_for "! xdotool search --onlyvisible --name '$title'" || fail "Escape did not close the switcher"
closed_at=$(date +%s.%N)
# One row of the application in front runs across the whole opening; the
# switcher has none.
covered() {
  [ "$(sqlite3 -readonly "$ORVALIE_DB" "SELECT count(*) FROM activity WHERE title = 'xmessage' AND start <= $opened_at AND \"end\" >= $closed_at" 2>/dev/null)" -ge 1 ]
}
until_true 60 covered || fail "the row of the application in front was broken: $(sqlite3 "$ORVALIE_DB" 'SELECT id, start, "end", app_name, title FROM activity ORDER BY id' | tr '\n' ' ')"
switcher_rows=$(sqlite3 -readonly "$ORVALIE_DB" "SELECT count(*) FROM activity WHERE title LIKE '%$title%' OR \"end\" > $opened_at AND start < $closed_at AND title <> 'xmessage'")
[ "$switcher_rows" = 0 ] || fail "the recorder recorded the switcher: $(sqlite3 "$ORVALIE_DB" 'SELECT id, start, "end", app_name, title FROM activity ORDER BY id' | tr '\n' ' ')"
# A click in the application in front closes the switcher, though the program
# never became active: the click is seen on its way to that application.
xdotool mousemove 640 400
open_switcher "the switcher did not open over the application in front"
xdotool mousemove 100 60 click 1
wait_for "! xdotool search --onlyvisible --name '$title'" || fail "a click in the application in front left the switcher open"
[ "$(active_name)" = xmessage ] || fail "the application in front lost the front: $(active_name)"
stop_processes $other
other=""

open_switcher "the switcher did not open again"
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
xdotool mousemove 320 160 click 1
sleep 1
xdotool search --onlyvisible --name "$title" >/dev/null || fail "a click in another Orvalie window closed the switcher"
xdotool mousemove 100 15 click 1
wait_for "! xdotool search --onlyvisible --name '$title'" || fail "a click in another application left the switcher open"
echo "links and hot key OK"
