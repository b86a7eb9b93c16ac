#!/usr/bin/env bash
# Quitting on a real desktop: a private Xvfb with a window manager (openbox) and
# a tray host (tint2). Each way out must end the process (a quit is immediate;
# $limit only tells a hung quit from a slow machine), with the last activity
# closed in the database:
#   1. "Quitter Orvalie" from the tray menu after the menu-bar window and the
#      break panel were shown (with the main window open);
#   2. the same with the first-run window open;
#   3. SIGTERM with the menu-bar window open;
#   4. SIGTERM twice in a row;
#   5. SIGHUP (the terminal it was started from closed).
# Usage: app_quit.sh <orvalie> <work folder>
set -u
program=$1
work=$2
tools="tint2 xdotool"
. "$(dirname "$0")/desktop_session.sh"
limit=20  # seconds before a quit counts as hung: a loaded machine or the sanitizers slow the way out

tint2 >"$work/tint2.log" 2>&1 &
pids+=($!)
until_true 60 sh -c 'xprop -root -notype _NET_SYSTEM_TRAY_S0 >/dev/null 2>&1; xdotool search --class tint2 >/dev/null 2>&1' ||
  fail "tint2 absent"

app=""
last_row() { sqlite3 -readonly "$ORVALIE_DB" 'SELECT coalesce(max(id), 0) FROM activity' 2>/dev/null || echo 0; }
start_app() {  # $1: name of the run; the preferences are in $conf
  local before
  before=$(last_row)
  app_log="$work/$1.log"
  "$program" >"$app_log" 2>&1 &
  app=$!
  pids+=("$app")
  until_true 60 tray_icon >/dev/null || fail "$1 : pas d'icône dans la zone de notification"
  until_true 60 sh -c "[ \"\$(sqlite3 -readonly '$ORVALIE_DB' 'SELECT coalesce(max(id), 0) FROM activity' 2>/dev/null)\" -gt $before ]" ||
    fail "$1 : rien n'est enregistré"
}
# The tray item: the program's small window docked in the panel.
tray_icon() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
    local size
    size=$(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
    set -- $size
    if [ "${1:-999}" -le 64 ] && [ "${2:-999}" -le 64 ]; then echo "$w"; return 0; fi
  done
  return 1
}
# Rows shorter than a second are dropped when they close: the quit waits until
# the row being recorded is older than that, so its closing can be seen.
row_is_settled() {
  local start
  start=$(sqlite3 -readonly "$ORVALIE_DB" 'SELECT max(start) FROM activity' 2>/dev/null)
  [ -n "$start" ] && awk -v s="$start" -v n="$(date +%s.%N)" 'BEGIN { exit !(n - s >= 2) }'
}
settle() { until_true 30 row_is_settled || fail "aucune activité ne dure"; }
visible_count() { xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l; }
more_windows_than() { [ "$(visible_count)" -gt "$1" ]; }
click_tray() {  # $1: mouse button
  local icon
  icon=$(until_true 60 tray_icon) || fail "icône introuvable"
  xdotool mousemove --window "$icon" 8 8 click "$1"
}
menu_bar_window() {
  local before
  before=$(visible_count)
  click_tray 1
  until_true 60 more_windows_than "$before" || fail "la fenêtre de la barre n'est pas apparue"
}
open_tray_menu() {
  # The first click outside a popup only closes it: try until the context menu shows.
  local before tries=0
  before=$(visible_count)
  while ! more_windows_than "$before"; do
    ((tries++ < 5)) || fail "le menu de l'icône ne s'ouvre pas"
    before=$(visible_count)
    click_tray 3
    until_true 10 more_windows_than "$before" && break
  done
}
quit_from_tray_menu() {
  # A loaded X server may lose the synthetic keys, or give them to the window
  # that had the focus before the menu: the menu is opened again until the
  # program says the quit was asked for. The time limit counts from there.
  local tries
  for tries in 1 2 3 4 5; do
    open_tray_menu
    settle
    quit_at=$(date +%s.%N)
    xdotool key Up Return  # "Quitter Orvalie", the menu's last entry
    until_true 10 grep -q "Arrêt demandé" "$app_log" && return 0
  done
  fail "« Quitter Orvalie » n'a jamais atteint le programme"
}
# The process ends within the limit, with status 0, and the last activity ends
# no earlier than the quit.
expect_end() {  # $1: name of the run
  local waited=0
  until_true "$limit" sh -c "! kill -0 $app 2>/dev/null" || fail "$1 : toujours en cours $limit s après l'arrêt demandé"
  wait "$app"
  local status=$?
  [ "$status" -eq 0 ] || fail "$1 : fin avec le statut $status"
  local closed
  closed=$(sqlite3 -readonly "$ORVALIE_DB" "SELECT max(end) >= $quit_at - 0.5 FROM activity")
  [ "$closed" = "1" ] || fail "$1 : la dernière activité n'a pas été close à l'arrêt ($quit_at) : $(sqlite3 "$ORVALIE_DB" 'SELECT id, start, end, app_name, title FROM activity ORDER BY id DESC LIMIT 4' | tr '\n' ' ')"
  echo "$1 : OK"
}

# 1. Tray menu after the menu-bar window and the break panel (a break is proposed
# after one minute of work here).
printf '[General]\nonboardingDone=true\nbreakEveryMinutes=1\n' >"$conf"
start_app tray
menu_bar_window

until_true 150 grep -q "Pause proposée" "$work/tray.log" || fail "tray : le panneau de pause n'est pas apparu"
quit_from_tray_menu
expect_end tray

# 2. Tray menu with the first-run window open.
printf '[General]\nonboardingDone=false\n' >"$conf"
start_app onboarding
quit_from_tray_menu
expect_end onboarding

# 3. SIGTERM with the menu-bar window open.
printf '[General]\nonboardingDone=true\n' >"$conf"
start_app sigterm
menu_bar_window
settle
quit_at=$(date +%s.%N)
kill -TERM "$app"
expect_end sigterm

# 4. SIGTERM twice (a kill, then the session's logout).
start_app twice
settle
quit_at=$(date +%s.%N)
kill -TERM "$app"
kill -TERM "$app" 2>/dev/null
expect_end twice

# 5. SIGHUP: a hang-up ends it the same way, never abruptly.
start_app hangup
settle
quit_at=$(date +%s.%N)
kill -HUP "$app"
expect_end hangup
echo "quit OK"
