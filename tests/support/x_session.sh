# Sourced by the X11 test scripts (bash): a private X server with a window
# manager. Needs tests/support/waits.sh sourced first. The server's process is
# X_SERVER_PID, for the tests that take it away under a program.

# start_x_session WM FOLDER: a private Xvfb (it picks a free display itself and
# writes its number to fd 3 once it takes clients) and WM (openbox, matchbox or
# none), each waited for up to 60 s, the window manager until it maps a window.
# A loaded machine running many servers at once can lose one (a server gone, a
# window manager that cannot open its display): the pair is started again,
# three times in all. Sets DISPLAY; the
# two processes are in x_pids, for stop_processes; their logs go to FOLDER.
# Screen size: X_SCREEN (1024x768x24 unless set). X_PANEL (tint2, say) adds a
# panel, waited for until the window manager takes its strut off the free area
# and its tray is up (it may come later than the strut): a program started
# after this finds both.
x_pids=()
x_support="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
start_x_session() {
  local wm=$1 folder=$2 attempt
  for attempt in 1 2 3; do
    start_x_pair "$wm" "$folder" && return 0
    echo "session X non démarrée (essai $attempt) :"
    tail -n 20 "$folder/xvfb.log" "$folder/wm.log" "$folder/panel.log" 2>/dev/null || true
    stop_processes "${x_pids[@]}"
    x_pids=()
  done
  echo "ÉCHEC  Xvfb ou le gestionnaire de fenêtres $wm n'a pas démarré"
  return 1
}

x_has_display() { [ -s "$1/display" ] || ended "$2"; }
x_has_wm() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" || ended "$1"; }

x_tray_up() { /usr/bin/python3 "$x_support/x_tray_owned.py" || ended "$1"; }

x_area_shrunk() {
  local area
  area="$(xprop -root _NET_WORKAREA 2>/dev/null || true)"
  [ -n "$area" ] && [ "$area" != "$1" ] || ended "$2"
}

start_x_pair() {
  local wm=$1 folder=$2 xvfb wm_pid panel full
  mkdir -p "$folder"
  rm -f "$folder/display"
  Xvfb -displayfd 3 -screen 0 "${X_SCREEN:-1024x768x24}" -nolisten tcp 3>"$folder/display" 2>"$folder/xvfb.log" &
  xvfb=$!
  x_pids+=("$xvfb")
  until_true 60 x_has_display "$folder" "$xvfb" || true
  [ -s "$folder/display" ] && ! ended "$xvfb" || return 1
  export DISPLAY=":$(head -n1 "$folder/display")"
  export X_SERVER_PID=$xvfb
  unset WAYLAND_DISPLAY
  export XDG_SESSION_TYPE=x11
  case "$wm" in
  none) return 0 ;;
  # Its own empty configuration folder: nobody's settings apply.
  openbox) XDG_CONFIG_HOME="$folder/wm-config" openbox --sm-disable >"$folder/wm.log" 2>&1 & ;;
  matchbox) matchbox-window-manager -use_titlebar no >"$folder/wm.log" 2>&1 & ;;
  *) echo "gestionnaire de fenêtres inconnu : $wm"; return 1 ;;
  esac
  wm_pid=$!
  x_pids+=("$wm_pid")
  until_true 60 x_has_wm "$wm_pid" || true
  ! ended "$wm_pid" && xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" || return 1
  # Announced is not running yet: a window mapped before its event loop may never be.
  /usr/bin/python3 "$x_support/x_wm_ready.py" 60 && ! ended "$wm_pid" || return 1
  [ -n "${X_PANEL:-}" ] || return 0
  # The free area without the panel first, to see it shrink.
  until_true 60 sh -c 'xprop -root _NET_WORKAREA 2>/dev/null | grep -q "="' || return 1
  full="$(xprop -root _NET_WORKAREA 2>/dev/null || true)"
  XDG_CONFIG_HOME="$folder/wm-config" "$X_PANEL" >"$folder/panel.log" 2>&1 &
  panel=$!
  x_pids+=("$panel")
  until_true 60 x_area_shrunk "$full" "$panel" || true
  until_true 60 x_tray_up "$panel" || true
  ! ended "$panel" && [ "$(xprop -root _NET_WORKAREA 2>/dev/null || true)" != "$full" ] &&
    /usr/bin/python3 "$x_support/x_tray_owned.py"
}
