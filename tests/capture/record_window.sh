#!/usr/bin/env bash
# End to end: the program, started without a window on an X display, records
# the window in front (a known title); waited for up to 60 s (a loaded machine).
# Usage: record_window.sh <orvalie executable>; runs inside tests/platform/x11_backend.sh.
set -euo pipefail
orvalie="$1"
. "$(cd "$(dirname "$0")/../support" && pwd)/waits.sh"
work="$(mktemp -d)"
app_pid=""
window_pid=""
cleanup() {
  stop_processes $app_pid $window_pid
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
timeout 60 xdotool search --sync --name "$title" windowactivate --sync >/dev/null 2>&1 || true

"$orvalie" --no-window &
app_pid=$!

recorded() {
  [ "$(sqlite3 -cmd ".timeout 5000" "$ORVALIE_DB" "SELECT COUNT(*) FROM activity WHERE title = '$title' AND kind = 'app'" 2>/dev/null || echo 0)" -gt 0 ] 2>/dev/null
}
settled() { recorded || ended "$app_pid"; }
until_true 60 settled || true
if recorded; then
  echo "OK     activité enregistrée : $title"
  exit 0
fi
ended "$app_pid" && { echo "ÉCHEC  le programme s'est arrêté"; exit 1; }
echo "ÉCHEC  aucune activité « $title » en 60 s"
sqlite3 "$ORVALIE_DB" "SELECT app_name, title, kind FROM activity" 2>/dev/null || true
exit 1
