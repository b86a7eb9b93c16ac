#!/usr/bin/env bash
# Inside a private session bus, as the test's own user: starts a headless
# Wayland compositor, Orvalie without a window, and two windows with app ids of
# their own, brought to the front in turn, then closed; then waits for
# the idle row (no input device: no input ever comes). Writes the moments it
# acted to $WORK/times for wayland_session.sh to check against the rows.
# Usage: wayland_record.sh <sway|kwin|gnome> <orvalie> <test window program> [kwin_wayland copy]
# Exits 77 when the compositor does not start here.
set -euo pipefail
compositor="$1"
orvalie="$2"
window="$3"
kwin="${4:-}"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -s "$WORK/sysbus.pid" ] && kill "$(cat "$WORK/sysbus.pid")" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
now() { date +%s.%N; }
mark() { echo "$1 $(now)" >>"$WORK/times"; }

# KWin takes the socket name it is given; sway picks the first free one.
export WAYLAND_DISPLAY="wayland-orvalie"
case "$compositor" in
sway)
  printf 'output HEADLESS-1 resolution 1024x768\nxwayland disable\n' >"$WORK/sway.conf"
  unset WAYLAND_DISPLAY
  WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway --config "$WORK/sway.conf" >"$WORK/compositor.log" 2>&1 &
  ;;
gnome)
  # Orvalie's extension, enabled before the Shell starts, as at a login.
  mkdir -p "$XDG_DATA_HOME/gnome-shell/extensions"
  cp -r "$EXTENSION" "$XDG_DATA_HOME/gnome-shell/extensions/"
  gsettings set org.gnome.shell enabled-extensions "['$(basename "$EXTENSION")']"
  # The Shell reads logind on the system bus, which a container has not: a
  # bus of the test's own stands in for it.
  DBUS_SYSTEM_BUS_ADDRESS="$(dbus-daemon --session --fork --print-address=1 --print-pid=2 2>"$WORK/sysbus.pid")"
  export DBUS_SYSTEM_BUS_ADDRESS
  MUTTER_DEBUG_RESET_IDLETIME=1 gnome-shell --headless --wayland --no-x11 --virtual-monitor 1024x768 --wayland-display="$WAYLAND_DISPLAY" \
    >"$WORK/compositor.log" 2>&1 &
  ;;
kwin)
  "$kwin" --virtual --socket "$WAYLAND_DISPLAY" --no-lockscreen --no-global-shortcuts --no-kactivities \
    --width 1024 --height 768 >"$WORK/compositor.log" 2>&1 &
  ;;
esac
pids+=("$!")
compositor_pid=$!
socket=""
for _ in $(seq 600); do
  socket="$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' | head -n1)"
  [ -n "$socket" ] && break
  kill -0 "$compositor_pid" 2>/dev/null || break
  sleep 0.05
done
export WAYLAND_DISPLAY="$socket"
if [ -z "$socket" ]; then
  echo "IGNORÉ  $compositor ne démarre pas ici :"
  tail -n 20 "$WORK/compositor.log"
  exit 77
fi
# Waits until that call is answered.
answers() {
  for _ in $(seq 600); do
    dbus-send --session --print-reply "$@" >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  return 1
}
case "$compositor" in
kwin) answers --dest=org.kde.KWin /Scripting org.freedesktop.DBus.Peer.Ping ;;
gnome)
  if ! answers --dest=org.gnome.Shell /app/orvalie/FrontWindow app.orvalie.FrontWindow.Front; then
    echo "ÉCHEC  l'extension d'Orvalie ne répond pas dans GNOME Shell"
    grep -i "orvalie\|extension" "$WORK/compositor.log" | tail -n 20
    exit 1
  fi
  # The Shell opens on its overview, where no window has the focus.
  dbus-send --session --print-reply --dest=org.gnome.Shell /org/gnome/Shell org.freedesktop.DBus.Properties.Set \
    string:org.gnome.Shell string:OverviewActive variant:boolean:false >/dev/null
  ;;
esac

# Brings the window of that app id to the front.
focus() {
  case "$compositor" in
  sway) SWAYSOCK="$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock)" swaymsg "[app_id=\"$1\"] focus" >/dev/null ;;
  kwin)
    local script="$WORK/focus-$1.js"
    cat >"$script" <<JS
const all = workspace.windowList ? workspace.windowList() : workspace.clientList();
all.forEach(function (w) {
    if (String(w.resourceClass) === "$1" || String(w.desktopFileName) === "$1") {
        if (workspace.activeWindow !== undefined) workspace.activeWindow = w; else workspace.activeClient = w;
    }
});
JS
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.loadScript \
      string:"$script" string:"orvalie-essai-$1" >/dev/null
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.start >/dev/null
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.unloadScript \
      string:"orvalie-essai-$1" >/dev/null
    ;;
  esac
}
count() {
  sqlite3 -cmd ".timeout 5000" "$ORVALIE_DB" \
    "SELECT COUNT(*) FROM activity WHERE bundle_id = '$1' AND title = '$2' AND kind = 'app'" 2>/dev/null || echo 0
}
# Waits until that application has at least $3 rows with that title.
wait_rows() {
  for _ in $(seq 200); do
    [ "$(count "$1" "$2")" -ge "$3" ] 2>/dev/null && return 0
    kill -0 "$app_pid" 2>/dev/null || { echo "ÉCHEC  Orvalie s'est arrêté"; tail -n 30 "$WORK/orvalie.log"; exit 1; }
    sleep 0.1
  done
  echo "ÉCHEC  pas de ligne n°$3 « $2 » ($1) en 20 s"
  sqlite3 "$ORVALIE_DB" "SELECT bundle_id, title, kind, start, end FROM activity" 2>/dev/null || true
  [ "$compositor" = gnome ] && dbus-send --session --print-reply --dest=org.gnome.Shell /app/orvalie/FrontWindow \
    app.orvalie.FrontWindow.Front 2>&1 | tail -n 5
  tail -n 30 "$WORK/orvalie.log"
  exit 1
}
terminal() {
  "$window" "$1" "$2" >>"$WORK/windows.log" 2>&1 &
  pids+=("$!")
}

# Waits for the idle row.
wait_idle() {
  for _ in $(seq 900); do
    n="$(sqlite3 -cmd ".timeout 5000" "$ORVALIE_DB" "SELECT COUNT(*) FROM activity WHERE kind = 'idle'" 2>/dev/null || echo 0)"
    [ "${n:-0}" -gt 0 ] && break
    sleep 0.1
  done
  mark idle_seen
}
# GNOME Shell gives a new window the focus only when nothing else has it, and
# nothing outside the Shell may raise a window: A closes while in front and B
# takes its place. Mutter's idle monitor can be told of input (in its test
# mode): the user is there, then away past the threshold, then back; then B
# closes with nothing after it.
gnome_sequence() {
  sleep 1
  mark a_closed
  kill "$a_pid"
  wait_rows orvalie-essai-b "Fenêtre B" 1
  sleep 2
  mark input
  user_input
  wait_idle
  sleep 2
  mark back
  user_input
  wait_rows orvalie-essai-b "Fenêtre B" 2
  sleep 2
  mark b_closed
  kill "$b_pid"
  sleep 3
}
user_input() {
  dbus-send --session --print-reply --dest=org.gnome.Mutter.IdleMonitor /org/gnome/Mutter/IdleMonitor/Core \
    org.gnome.Mutter.IdleMonitor.ResetIdletime >/dev/null
}

if [ -n "${BENCH:-}" ]; then
  terminal orvalie-essai-mesure "Mesure du pas d'enregistrement"
  sleep 1
  QT_QPA_PLATFORM=offscreen "$BENCH" --benchmark_filter='^Tick'
  exit
fi

QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="orvalie.*.info=true" "$orvalie" --no-window >"$WORK/orvalie.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")
mark started

terminal orvalie-essai-a "Fenêtre A"
a_pid=$!
wait_rows orvalie-essai-a "Fenêtre A" 1
mark a_shown
# A row shorter than a second is dropped when it ends.
sleep 2
terminal orvalie-essai-b "Fenêtre B"
b_pid=$!
if [ "$compositor" = gnome ]; then
  gnome_sequence
else
  wait_rows orvalie-essai-b "Fenêtre B" 1
  mark b_shown
  sleep 2
  mark a_front
  focus orvalie-essai-a
  wait_rows orvalie-essai-a "Fenêtre A" 2
  sleep 2
  # A closes while in front: B takes its place.
  mark a_closed
  kill "$a_pid"
  wait_rows orvalie-essai-b "Fenêtre B" 2
  sleep 2
  # B closes with nothing to take its place: its row ends all the same.
  mark b_closed
  kill "$b_pid"
  sleep 3
  # A last window, then no input until the idle threshold passes.
  terminal orvalie-essai-c "Fenêtre C"
  wait_idle
fi
kill -0 "$app_pid" 2>/dev/null || { echo "ÉCHEC  Orvalie s'est arrêté"; exit 1; }
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
grep -E "Wayland|KWin|Capture" "$WORK/orvalie.log" || true
