#!/usr/bin/env bash
# Inside a private session bus, as the test's own user: starts a headless
# Wayland compositor, Orvalie without a window, and two windows with app ids of
# their own, brought to the front in turn, then closed; then waits for
# the idle row (no input device: no input ever comes; under GNOME Shell the
# test tells Mutter of input, and stops while the user is away). Writes the moments it
# acted to $WORK/times for wayland_session.sh to check against the rows.
# Usage: wayland_record.sh <sway|kwin|gnome|cage> <orvalie> <test window program> [kwin_wayland copy]
# SCENARIO=titles instead renames a window brought back by another script and
# opens two windows of the same title; under cage (one window, no window list)
# Orvalie only says what the desktop gives.
# Exits 77 when the compositor does not start here. Every wait is for a
# condition, with a bound generous enough for a loaded machine.
set -euo pipefail
compositor="$1"
orvalie="$2"
window="$3"
kwin="${4:-}"
. "$WORK/waits.sh"
pids=()
cleanup() {
  [ -s "$WORK/sysbus.pid" ] && pids+=("$(cat "$WORK/sysbus.pid")")
  stop_processes "${pids[@]}"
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
cage)
  # A kiosk: the one window it shows is its own child.
  unset WAYLAND_DISPLAY
  WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    cage -- "$window" orvalie-essai-a "Fenêtre A" >"$WORK/compositor.log" 2>&1 &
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
listening() {
  socket="$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' | head -n1)"
  [ -n "$socket" ] || ended "$compositor_pid"
}
until_true 120 listening || true
export WAYLAND_DISPLAY="$socket"
if [ -z "$socket" ]; then
  echo "IGNORÉ  $compositor ne démarre pas ici :"
  tail -n 20 "$WORK/compositor.log"
  exit 77
fi
answered() { dbus-send --session --print-reply --reply-timeout=10000 "$@" >/dev/null 2>&1; }
# The Shell's overview: "true" or "false".
overview() {
  dbus-send --session --print-reply --reply-timeout=10000 --dest=org.gnome.Shell /org/gnome/Shell \
    org.freedesktop.DBus.Properties.Get string:org.gnome.Shell string:OverviewActive 2>/dev/null | awk '/boolean/ { print $3 }'
}
hide_overview() {
  answered --dest=org.gnome.Shell /org/gnome/Shell org.freedesktop.DBus.Properties.Set \
    string:org.gnome.Shell string:OverviewActive variant:boolean:false
  [ "$(overview)" = false ]
}
case "$compositor" in
kwin)
  until_true 120 answered --dest=org.kde.KWin /Scripting org.freedesktop.DBus.Peer.Ping ||
    { echo "ÉCHEC  KWin ne répond pas sur le bus en 120 s"; exit 1; }
  ;;
gnome)
  if ! until_true 120 answered --dest=org.gnome.Shell /app/orvalie/FrontWindow app.orvalie.FrontWindow.Front; then
    echo "ÉCHEC  l'extension d'Orvalie ne répond pas dans GNOME Shell en 120 s"
    grep -i "orvalie\|extension" "$WORK/compositor.log" | tail -n 20
    exit 1
  fi
  # The Shell loads its extensions first, and opens its overview (where no
  # window has the focus) only once the machine is idle enough for its startup
  # animation, which ends with this line: closing the overview before it would
  # not last.
  until_true 120 grep -q "GNOME Shell started at" "$WORK/compositor.log" ||
    { echo "ÉCHEC  GNOME Shell n'a pas fini de démarrer en 120 s"; tail -n 20 "$WORK/compositor.log"; exit 1; }
  until_true 60 hide_overview || { echo "ÉCHEC  la vue d'ensemble de GNOME Shell reste ouverte"; exit 1; }
  ;;
esac

# Brings the window of that app id to the front.
focus() {
  case "$compositor" in
  sway) SWAYSOCK="$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock)" swaymsg "[app_id=\"$1\"] focus" >/dev/null ;;
  kwin)
    # A name of its own each time: KWin may still hold the last one.
    focused=$((${focused:-0} + 1))
    local script="$WORK/focus-$1-$focused.js"
    cat >"$script" <<JS
const all = workspace.windowList ? workspace.windowList() : workspace.clientList();
all.forEach(function (w) {
    if (String(w.resourceClass) === "$1" || String(w.desktopFileName) === "$1") {
        if (workspace.activeWindow !== undefined) workspace.activeWindow = w; else workspace.activeClient = w;
    }
});
JS
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.loadScript \
      string:"$script" string:"orvalie-essai-$1-$focused" >/dev/null
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.start >/dev/null
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.unloadScript \
      string:"orvalie-essai-$1-$focused" >/dev/null
    ;;
  esac
}
count() {
  sqlite3 -cmd ".timeout 5000" "$ORVALIE_DB" \
    "SELECT COUNT(*) FROM activity WHERE bundle_id = '$1' AND title = '$2' AND kind = 'app'" 2>/dev/null || echo 0
}
has_rows() { [ "$(count "$1" "$2")" -ge "$3" ] 2>/dev/null || ended "$app_pid"; }
running() { ended "$app_pid" && { echo "ÉCHEC  Orvalie s'est arrêté"; tail -n 30 "$WORK/orvalie.log"; exit 1; }; return 0; }
# Waits until that application has at least $3 rows with that title.
wait_rows() {
  until_true 90 has_rows "$@" || true
  running
  [ "$(count "$1" "$2")" -ge "$3" ] 2>/dev/null && return 0
  echo "ÉCHEC  pas de ligne n°$3 « $2 » ($1) en 90 s"
  sqlite3 "$ORVALIE_DB" "SELECT bundle_id, title, kind, start, end FROM activity" 2>/dev/null || true
  [ "$compositor" = gnome ] && dbus-send --session --print-reply --dest=org.gnome.Shell /app/orvalie/FrontWindow \
    app.orvalie.FrontWindow.Front 2>&1 | tail -n 5
  tail -n 30 "$WORK/orvalie.log"
  exit 1
}
terminal() {
  "$window" "$@" >>"$WORK/windows.log" 2>&1 &
  pids+=("$!")
}

idle_rows() { sqlite3 -cmd ".timeout 5000" "$ORVALIE_DB" "SELECT COUNT(*) FROM activity WHERE kind = 'idle'" 2>/dev/null || echo 0; }
has_idle() { [ "$(idle_rows)" -gt 0 ] 2>/dev/null || ended "$app_pid"; }
# Waits for the idle row: the threshold is a minute without input.
wait_idle() {
  until_true 180 has_idle || true
  running
  [ "$(idle_rows)" -gt 0 ] 2>/dev/null || { echo "ÉCHEC  pas de ligne d'inactivité en 180 s sans saisie"; tail -n 30 "$WORK/orvalie.log"; exit 1; }
  mark idle_seen
}
# True once the last row of that application and title has ended: the
# recorder moves an open row's end forward at every tick (5 s, give or take
# one), so an end left behind for longer is final.
row_ended() {
  sqlite3 -cmd ".timeout 5000" "$ORVALIE_DB" \
    "SELECT MAX(end) < $(now) - 10 FROM activity WHERE bundle_id = '$1' AND title = '$2' AND kind = 'app'" 2>/dev/null | grep -qx 1
}
# What GNOME Shell's extension says: the app id of the focused window, and
# whether a window of that app id is on screen.
shell_call() {
  dbus-send --session --print-reply --reply-timeout=10000 --dest=org.gnome.Shell /app/orvalie/FrontWindow \
    "app.orvalie.FrontWindow.$1" 2>/dev/null
}
shell_front() { shell_call Front | awk -F'"' '/string/ { n++; if (n == 2) print $2 }'; }
shell_lists() { shell_call Windows | grep -q "\"$1\""; }
# Whether a new window takes the focus as it maps is Mutter's choice (it
# weighs launch and user times, which differ with the machine's load), and
# nothing outside the Shell may raise a window: the test reads which one is
# in front once B is on screen, and follows it. The front one closes and the
# other takes its place; Mutter's idle monitor can be told of input (in its
# test mode): the user is there, then away past the threshold, then back; then
# the other closes with nothing after it. The checks are the same either way.
gnome_sequence() {
  # Mutter decides as it shows the window, before painting it; the window
  # hears of its first frame after the painting.
  until_true 90 grep -q "orvalie-essai-b affichée" "$WORK/windows.log" ||
    { echo "ÉCHEC  B n'est pas affichée par GNOME Shell en 90 s"; cat "$WORK/windows.log"; exit 1; }
  mark b_shown
  until_true 30 shell_lists orvalie-essai-b || { echo "ÉCHEC  GNOME Shell ne liste pas B"; exit 1; }
  local front other front_pid other_pid front_title other_title
  case "$(shell_front)" in
  orvalie-essai-b) front=orvalie-essai-b front_title="Fenêtre B" front_pid=$b_pid other=orvalie-essai-a other_title="Fenêtre A" other_pid=$a_pid
    echo "b_front 1" >>"$WORK/times" ;;
  orvalie-essai-a) front=orvalie-essai-a front_title="Fenêtre A" front_pid=$a_pid other=orvalie-essai-b other_title="Fenêtre B" other_pid=$b_pid
    echo "b_front 0" >>"$WORK/times" ;;
  *) echo "ÉCHEC  ni A ni B devant dans GNOME Shell : « $(shell_front) »"; exit 1 ;;
  esac
  # Past this moment, a change of front window would be a fault of its own.
  echo "GNOME Shell met devant : $front"
  wait_rows "$front" "$front_title" 1
  sleep 2
  mark front_closed
  kill "$front_pid"
  wait_rows "$other" "$other_title" "$([ "$other" = orvalie-essai-a ] && echo 2 || echo 1)"
  sleep 2
  go_away
  # Mutter takes the input somewhere between these two moments.
  mark input
  user_input
  mark input_taken
  wait_idle
  sleep 2
  mark back
  user_input
  wait_rows "$other" "$other_title" "$([ "$other" = orvalie-essai-a ] && echo 3 || echo 2)"
  # The return is recorded: input from now on only keeps the user there.
  stay_present
  sleep 2
  mark other_closed
  kill "$other_pid"
  until_true 60 row_ended "$other" "$other_title" || { echo "ÉCHEC  la ligne de $other ne finit pas après sa fermeture"; exit 1; }
}
user_input() {
  dbus-send --session --print-reply --dest=org.gnome.Mutter.IdleMonitor /org/gnome/Mutter/IdleMonitor/Core \
    org.gnome.Mutter.IdleMonitor.ResetIdletime >/dev/null
}
# Mutter counts idle time from the Shell's start, and a loaded machine may take
# longer than the threshold to start the Shell and show the windows: the user
# gives input every few seconds, except while the test has them away, so idle
# time begins only where the test says, however long the start took.
present=""
stay_present() {
  rm -f "$WORK/away"
  user_input
  (while [ ! -e "$WORK/away" ]; do
    sleep 5
    [ -e "$WORK/away" ] || user_input || true
  done) &
  present=$!
  pids+=("$present")
}
# No input comes from stay_present once this returns.
go_away() {
  touch "$WORK/away"
  wait "$present"
}

if [ -n "${BENCH:-}" ]; then
  terminal orvalie-essai-mesure "Mesure du pas d'enregistrement"
  sleep 1
  QT_QPA_PLATFORM=offscreen "$BENCH" --benchmark_filter='^Tick'
  exit
fi

if [ "$compositor" = gnome ]; then
  stay_present
fi
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="orvalie.*.info=true" "$orvalie" --no-window >"$WORK/orvalie.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")
mark started

if [ "$compositor" = cage ]; then
  # Nothing to record: the program says at its start what the desktop gives.
  said() { grep -q "Capture indisponible" "$WORK/orvalie.log" || ended "$app_pid"; }
  until_true 90 said || true
  running
  grep -E "Wayland|Capture" "$WORK/orvalie.log" || true
  grep -q "Capture indisponible" "$WORK/orvalie.log" || { echo "ÉCHEC  rien n'est dit de la capture en 90 s"; exit 1; }
  exit 0
fi

if [ "${SCENARIO:-}" = titles ]; then
  terminal orvalie-essai-a "Fenêtre A" "Fenêtre A renommée" "Fenêtre A revue"
  a_pid=$!
  wait_rows orvalie-essai-a "Fenêtre A" 1
  sleep 2
  # Two windows of the same title: KWin adds " <2>" to the second one's.
  terminal orvalie-essai-b "Même titre"
  b_pid=$!
  wait_rows orvalie-essai-b "Même titre" 1
  sleep 2
  terminal orvalie-essai-c "Même titre"
  c_pid=$!
  wait_rows orvalie-essai-c "Même titre" 1
  sleep 2
  # A brought back by another script than Orvalie's, then renamed: its title
  # now, its rows with that title once in front, the moment, the new title.
  rename_a() {
    focus orvalie-essai-a
    wait_rows orvalie-essai-a "$1" "$2"
    sleep 2
    mark "$3"
    kill -USR1 "$a_pid"
    wait_rows orvalie-essai-a "$4" 1
    sleep 2
  }
  rename_a "Fenêtre A" 2 a_renamed "Fenêtre A renommée"
  # Once more after another window: KWin may by then hand the scripts another
  # wrapper of the same window.
  focus orvalie-essai-c
  wait_rows orvalie-essai-c "Même titre" 2
  sleep 2
  rename_a "Fenêtre A renommée" 2 a_renamed_again "Fenêtre A revue"
  # The renamed window closes in front: its row ends.
  mark a_closed
  kill "$a_pid"
  until_true 60 row_ended orvalie-essai-a "Fenêtre A revue" || { echo "ÉCHEC  la ligne de A renommée ne finit pas à sa fermeture"; exit 1; }
  running
  stop_processes "$app_pid"
  grep -E "Wayland|KWin|Capture" "$WORK/orvalie.log" || true
  exit 0
fi

terminal orvalie-essai-a "Fenêtre A"
a_pid=$!
wait_rows orvalie-essai-a "Fenêtre A" 1
mark a_shown
# A row shorter than a second is dropped when it ends.
sleep 2
mark b_started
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
running
stop_processes "$app_pid"
grep -E "Wayland|KWin|GNOME|Capture" "$WORK/orvalie.log" || true
