#!/usr/bin/env bash
# End to end under openbox: a window is shown and closed, later another is
# shown; then one is closed and the next shown at once (the X server may give
# it the closed window's id). Each row must end when its window closes and the
# next begin when its window comes to the front, to the tick (5 s).
# Usage: front_window_change.sh <orvalie> <test window program>;
# runs inside tests/platform/x11_backend.sh with X11_TEST_WM=openbox.
set -euo pipefail
orvalie="$1"
window="$2"
. "$(cd "$(dirname "$0")/../support" && pwd)/waits.sh"
work="$(mktemp -d)"
pids=()
cleanup() {
  stop_processes "${pids[@]}"
  rm -rf "$work"
}
trap cleanup EXIT

export ORVALIE_DB="$work/orvalie.sqlite"
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME"

now() { date +%s.%N; }
count() {
  sqlite3 -cmd ".timeout 5000" "$ORVALIE_DB" "SELECT COUNT(*) FROM activity WHERE title = '$1' AND kind = 'app'" 2>/dev/null || echo 0
}
has_row() { [ "$(count "$1")" -gt 0 ] 2>/dev/null || ended "$app_pid"; }
wait_row() {
  until_true 60 has_row "$1" || true
  ended "$app_pid" && { echo "ÉCHEC  le programme s'est arrêté"; exit 1; }
  [ "$(count "$1")" -gt 0 ] 2>/dev/null && return 0
  echo "ÉCHEC  aucune activité « $1 » en 60 s"
  sqlite3 "$ORVALIE_DB" "SELECT app_name, title, start, end FROM activity" 2>/dev/null || true
  exit 1
}
# Starts a window; its process id goes to $shown, its window id to
# $work/<name>.id once the window manager has mapped it.
shows() { [ -s "$work/$1.id" ] || ended "$2"; }
show() {
  "$window" "$1" "$2" >"$work/$1.id" 2>"$work/$1.log" &
  shown=$!
  pids+=("$shown")
  # The window gives up by itself after 60 s without its map.
  until_true 90 shows "$1" "$shown" || true
  [ -s "$work/$1.id" ] && return 0
  echo "ÉCHEC  la fenêtre $1 n'est pas apparue : $(cat "$work/$1.log")"
  exit 1
}
close() {
  kill "$1"
  wait "$1" 2>/dev/null || true
}

"$orvalie" --no-window &
app_pid=$!
pids+=("$app_pid")

show OrvalieEssaiA "Fenêtre A"
a_pid=$shown
wait_row "Fenêtre A"
sleep 6
a_closed="$(now)"
close "$a_pid"

# Nothing in front for more than a tick.
sleep 7
b_shown="$(now)"
show OrvalieEssaiB "Fenêtre B"
b_pid=$shown
wait_row "Fenêtre B"
sleep 6

# The next window at once: no other client between them, so the server is free
# to hand out the same window id again.
b_closed="$(now)"
close "$b_pid"
show OrvalieEssaiC "Fenêtre C"
wait_row "Fenêtre C"
sleep 6
kill -0 "$app_pid" 2>/dev/null || { echo "ÉCHEC  le programme s'est arrêté"; exit 1; }
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true

echo "fenêtres : B $(cat "$work/OrvalieEssaiB.id"), C $(cat "$work/OrvalieEssaiC.id")"
/usr/bin/python3 - "$ORVALIE_DB" "$a_closed" "$b_shown" "$b_closed" <<'PY'
import sqlite3, sys
db, a_closed, b_shown, b_closed = sys.argv[1], *map(float, sys.argv[2:])
rows = sqlite3.connect(db).execute(
    "SELECT title, start, end, app_name FROM activity WHERE kind = 'app' ORDER BY start").fetchall()
for r in rows:
    print("       %-10s %-14s %.2f → %.2f" % (r[0], r[3], r[1], r[2]))
tick, slack = 5.0, 0.5
failures = []
def check(ok, text):
    print(("OK     " if ok else "ÉCHEC  ") + text)
    if not ok:
        failures.append(text)
def rows_of(title):
    return [r for r in rows if r[0] == title]
a, b, c = rows_of("Fenêtre A"), rows_of("Fenêtre B"), rows_of("Fenêtre C")
check(len(a) == 1 and len(b) == 1 and len(c) == 1, "une ligne par fenêtre")
if not failures:
    a, b, c = a[0], b[0], c[0]
    check(a_closed - slack <= a[2] <= a_closed + tick + slack, "A finit à sa fermeture (%.2f s après)" % (a[2] - a_closed))
    check(b_shown - slack <= b[1] <= b_shown + tick + slack, "B commence à son apparition (%.2f s après)" % (b[1] - b_shown))
    check(b_closed - slack <= b[2] <= b_closed + tick + slack, "B finit à sa fermeture (%.2f s après)" % (b[2] - b_closed))
    check(b_closed - slack <= c[1] <= b_closed + tick + slack, "C commence à son apparition (%.2f s après)" % (c[1] - b_closed))
    check(all(not (a_closed + tick + slack < r[1] < b_shown - slack) for r in rows),
          "rien n'est enregistré quand aucune fenêtre n'est devant")
    check(all(r[2] <= c[1] + 0.01 for r in rows if r is not c), "aucune ligne ne chevauche celle de C")
sys.exit(1 if failures else 0)
PY
