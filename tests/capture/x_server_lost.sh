#!/usr/bin/env bash
# The X server goes away under the running program (a crashed server, a
# logout): the open row ends at the loss, not at the last tick, and the program
# neither crashes nor corrupts its memory. Drawing offscreen, it goes on and
# says capture is unavailable, then quits normally when asked; drawing on that
# same server (xcb), it ends by itself (Qt's own connection is gone too).
# The session bus is one of the test's own (private), or none at all, as on a
# fresh machine, where D-Bus autolaunch (dbus-x11) starts one tied to the X
# display (autolaunch); a bus that ends with the display (autolaunch, or
# private-lost, killed with the server as by a logout) must not end the program
# either: the calendar service, Evolution Data Server, is reached through it.
# Usage: x_server_lost.sh <orvalie executable> <offscreen|xcb>
#        [private|private-lost|autolaunch]; runs inside
# tests/platform/x11_backend.sh, whose server it kills.
set -euo pipefail
orvalie="$1"
platform="$2"
bus_mode="${3:-private}"
. "$(cd "$(dirname "$0")/../support" && pwd)/waits.sh"
work="$(mktemp -d)"
app_pid=""
window_pid=""
bus_pid=""
cleanup() {
  stop_processes $app_pid $window_pid $bus_pid
  rm -rf "$work"
}
trap cleanup EXIT

export ORVALIE_DB="$work/orvalie.sqlite"
export HOME="$work/home"
export XDG_CONFIG_HOME="$work/config"
export XDG_DATA_HOME="$work/data"
export XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 0700 "$XDG_RUNTIME_DIR"
server_pid="${X_SERVER_PID:-}"
[ -n "$server_pid" ] && kill -0 "$server_pid" || { echo "ÉCHEC  serveur X introuvable pour $DISPLAY"; exit 1; }
case "$bus_mode" in
  private | private-lost)
    dbus-daemon --session --nofork --nopidfile --print-address=1 >"$work/bus" 2>/dev/null &
    bus_pid=$!
    until_true 30 test -s "$work/bus" || { echo "ÉCHEC  bus de session non démarré"; exit 1; }
    DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$work/bus")"
    export DBUS_SESSION_BUS_ADDRESS
    ;;
  autolaunch)
    command -v dbus-launch >/dev/null || { echo "outil manquant : dbus-launch (voir tools/deps.sh)"; exit 1; }
    unset DBUS_SESSION_BUS_ADDRESS
    ;;
  *) echo "mode de bus inconnu : $bus_mode"; exit 2 ;;
esac

q() { sqlite3 -cmd ".timeout 5000" "$ORVALIE_DB" "$1" 2>/dev/null || true; }
now() { date +%s.%N; }

title="Devis Karvel avant la perte du serveur"
xmessage -title "$title" "Orvalie" &
window_pid=$!
timeout 60 xdotool search --sync --name "$title" windowactivate --sync >/dev/null 2>&1 || true

QT_QPA_PLATFORM="$platform" QT_LOGGING_RULES="orvalie.*.info=true" "$orvalie" --no-window >"$work/out.log" 2>&1 &
app_pid=$!

row_end() { q "SELECT end FROM activity WHERE title = '$title' AND kind = 'app' ORDER BY start DESC LIMIT 1"; }
recorded() { [ -n "$(row_end)" ] || ended "$app_pid"; }
until_true 60 recorded || true
[ -n "$(row_end)" ] || { echo "ÉCHEC  aucune activité « $title » en 60 s"; cat "$work/out.log"; exit 1; }
# Just after a tick has moved the end forward, then halfway to the next one:
# an end left at the last tick would be 2.5 s before the loss.
first="$(row_end)"
moved() { [ "$(row_end)" != "$first" ] || ended "$app_pid"; }
until_true 30 moved || true
ended "$app_pid" && { echo "ÉCHEC  le programme s'est arrêté avant la perte du serveur"; cat "$work/out.log"; exit 1; }
sleep 2.5

# The program reads the desktop's calendars through the session bus.
if [ "$bus_mode" = autolaunch ]; then
  ls "$HOME/.dbus/session-bus/"* >/dev/null 2>&1 || { echo "ÉCHEC  aucun bus de session lancé pour $DISPLAY"; exit 1; }
fi

lost_at="$(now)"
kill -KILL "$server_pid"
echo "serveur X $DISPLAY tué"
if [ "$bus_mode" = private-lost ]; then
  kill -KILL "$bus_pid"
  wait "$bus_pid" 2>/dev/null || true
  bus_pid=""
  echo "bus de session tué"
fi

status=""
if [ "$platform" = xcb ]; then
  # Qt ends the program itself once its own connection is gone.
  until_true 30 ended "$app_pid" || true
  ended "$app_pid" || { echo "ÉCHEC  le programme tourne encore 30 s après la perte de son serveur"; exit 1; }
  set +e
  wait "$app_pid"
  status=$?
  set -e
  app_pid=""
else
  said() { grep -q "Capture indisponible" "$work/out.log" || ended "$app_pid"; }
  until_true 30 said || true
  # Two more ticks: nothing is credited past the loss.
  sleep 11
  ended "$app_pid" && { echo "ÉCHEC  le programme s'est arrêté"; cat "$work/out.log"; exit 1; }
  kill -TERM "$app_pid"
  until_true 30 ended "$app_pid" || true
  set +e
  wait "$app_pid"
  status=$?
  set -e
  app_pid=""
fi

fail=0
# Which side saw the loss first: Orvalie's own connection, or Qt's.
grep -E "perdue|broke" "$work/out.log" | sed 's/^/       /' || true
end="$(row_end)"
echo "       fin de la ligne : $(/usr/bin/python3 -c "print('%.2f' % (float('$end') - float('$lost_at')))") s après la perte"
if /usr/bin/python3 -c "import sys; sys.exit(0 if -0.5 <= float('$end') - float('$lost_at') <= 1.5 else 1)"; then
  echo "OK     la ligne ouverte finit à la perte du serveur"
else
  echo "ÉCHEC  la ligne ouverte ne finit pas à la perte du serveur"
  fail=1
fi
if [ "$status" -ge 128 ]; then
  echo "ÉCHEC  le programme a fini sur un signal ($((status - 128)))"
  fail=1
elif [ "$platform" = offscreen ] && [ "$status" -ne 0 ]; then
  echo "ÉCHEC  arrêt demandé, statut $status"
  fail=1
else
  echo "OK     le programme finit sans plantage (statut $status)"
fi
if grep -E "malloc|corrupted|Aborted|AddressSanitizer|runtime error" "$work/out.log"; then
  echo "ÉCHEC  mémoire corrompue"
  fail=1
fi
if [ "$platform" = offscreen ]; then
  if grep -q "Capture indisponible : La connexion à l'affichage X11" "$work/out.log"; then
    echo "OK     la capture est dite indisponible"
  else
    echo "ÉCHEC  la perte de l'affichage n'est pas dite"
    fail=1
  fi
fi
[ "$fail" -eq 0 ] || tail -n 30 "$work/out.log"
exit "$fail"
