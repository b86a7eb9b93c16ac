#!/usr/bin/env bash
# Runs the X11 backend probe on a private X server with an EWMH window manager.
# Usage: x11_backend.sh <probe executable> [arguments...]
# (bench_platform runs the same way: x11_backend.sh build/tests/bench_platform)
# X11_TEST_WM=openbox runs openbox instead of matchbox; X11_TEST_SCREEN sets the
# screen's size (1024x768 unless given); X11_TEST_PANEL=tint2 adds a panel, whose
# strut the window manager takes off the screen's free area.
set -euo pipefail
wm="${X11_TEST_WM:-matchbox}"
wm_tool=matchbox-window-manager
[ "$wm" = openbox ] && wm_tool=openbox
for tool in Xvfb "$wm_tool" xdotool xprop ${X11_TEST_PANEL:-}; do
  command -v "$tool" >/dev/null || { echo "outil manquant : $tool (voir tools/deps.sh)"; exit 1; }
done

work="$(mktemp -d)"
xvfb_pid=""
wm_pid=""
panel_pid=""
cleanup() {
  [ -n "$panel_pid" ] && kill "$panel_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Starts a private X server and the window manager; false when either did not
# come up (a loaded machine running many servers at once can lose one).
start_session() {
  rm -f "$work/display"
  # Xvfb picks a free display number itself and writes it to fd 3.
  Xvfb -displayfd 3 -screen 0 "${X11_TEST_SCREEN:-1024x768}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  # Generous limits (60 s): a loaded machine may take long to start either server.
  for _ in $(seq 1200); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  [ -s "$work/display" ] || return 1
  export DISPLAY=":$(head -n1 "$work/display")"
  unset WAYLAND_DISPLAY
  export XDG_SESSION_TYPE=x11

  if [ "$wm" = openbox ]; then
    # Its own empty configuration folder: nobody's settings apply.
    XDG_CONFIG_HOME="$work/wm-config" openbox --sm-disable 2>"$work/wm.log" &
  else
    matchbox-window-manager -use_titlebar no 2>"$work/wm.log" &
  fi
  wm_pid=$!
  for _ in $(seq 1200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    kill -0 "$wm_pid" 2>/dev/null || return 1
    sleep 0.05
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" || return 1
  [ -z "${X11_TEST_PANEL:-}" ] && return 0
  local full
  full="$(xprop -root _NET_WORKAREA 2>/dev/null || true)"
  XDG_CONFIG_HOME="$work/wm-config" "$X11_TEST_PANEL" >"$work/panel.log" 2>&1 &
  panel_pid=$!
  # The panel is in place once the free area has shrunk.
  for _ in $(seq 1200); do
    area="$(xprop -root _NET_WORKAREA 2>/dev/null || true)"
    [ -n "$area" ] && [ "$area" != "$full" ] && return 0
    kill -0 "$panel_pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

started=""
for attempt in 1 2 3; do
  if start_session; then
    started=1
    break
  fi
  echo "session X n'a pas démarré (essai $attempt)"; cat "$work/xvfb.log" "$work/wm.log" 2>/dev/null || true
  [ -n "$panel_pid" ] && kill "$panel_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  panel_pid=""
  wm_pid=""
  xvfb_pid=""
done
[ -n "$started" ] || { echo "Xvfb ou le gestionnaire de fenêtres n'a pas démarré"; exit 1; }

"$@"
