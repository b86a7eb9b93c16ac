#!/usr/bin/env bash
# End to end: the program, started without a window on an X display, records
# the window in front (a known title) within 15 seconds.
# Usage: record_window.sh <orvalie executable>; runs inside tests/platform/x11_backend.sh.
set -euo pipefail
orvalie="$1"
work="$(mktemp -d)"
app_pid=""
window_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export ORVALIE_DB="$work/orvalie.sqlite"
# Nobody's pause or working hours apply here.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME"

title="Devis Karvel pour la capture"
xmessage -title "$title" "Orvalie" &
window_pid=$!
xdotool search --sync --name "$title" windowactivate --sync >/dev/null 2>&1 || true

"$orvalie" --no-window &
app_pid=$!

for _ in $(seq 150); do
  if [ -s "$ORVALIE_DB" ]; then
    n="$(sqlite3 "$ORVALIE_DB" "SELECT COUNT(*) FROM activity WHERE title = '$title' AND kind = 'app'" 2>/dev/null || echo 0)"
    if [ "${n:-0}" -gt 0 ]; then
      echo "OK     activité enregistrée : $title"
      exit 0
    fi
  fi
  kill -0 "$app_pid" 2>/dev/null || { echo "ÉCHEC  le programme s'est arrêté"; exit 1; }
  sleep 0.1
done
echo "ÉCHEC  aucune activité « $title » en 15 s"
sqlite3 "$ORVALIE_DB" "SELECT app_name, title, kind FROM activity" 2>/dev/null || true
exit 1
