#!/usr/bin/env bash
# The break panel on a real desktop (Xvfb, openbox): proposed after one minute
# of work here, it shows in the middle of the screen, on every workspace, and a
# drag of its background moves it.
# Usage: break_panel_desktop.sh <orvalie> <work folder>
set -u
program=$1
work=$2
tools="xdotool xwininfo xmessage"
. "$(dirname "$0")/desktop_session.sh"

printf '[General]\nonboardingDone=true\nbreakEveryMinutes=1\n' >"$conf"
# Work in another application: the stretch of work that leads to the break.
xmessage -geometry 300x80+40+40 "travail" >/dev/null 2>&1 &
pids+=($!)
until_true 60 sh -c "xdotool search --onlyvisible --name '^xmessage\$' >/dev/null" || fail "pas de xmessage"
"$program" --no-window >"$work/app.log" 2>&1 &
app=$!
pids+=("$app")
until_true 150 grep -q "Pause proposée" "$work/app.log" || fail "aucune pause proposée"

panel_window() { xdotool search --onlyvisible --pid "$app" --name '^Orvalie$' 2>/dev/null | head -n1; }
until_true 30 sh -c "[ -n \"\$(xdotool search --onlyvisible --pid $app --name '^Orvalie\$' 2>/dev/null)\" ]" ||
  fail "le panneau de pause n'est pas à l'écran"
panel=$(panel_window)
geometry() { xdotool getwindowgeometry --shell "$panel" | tr '\n' ' '; }
eval "$(xdotool getwindowgeometry --shell "$panel")"
# In the middle of the 1280 x 800 screen.
centre_x=$((X + WIDTH / 2))
centre_y=$((Y + HEIGHT / 2))
[ $((centre_x - 640)) -le 2 ] && [ $((640 - centre_x)) -le 2 ] && [ $((centre_y - 400)) -le 2 ] &&
  [ $((400 - centre_y)) -le 2 ] || fail "pas au milieu de l'écran : $(geometry)"

# Every workspace: the window manager was told, and shows it on another one.
xprop -id "$panel" _NET_WM_DESKTOP | grep -q '= 4294967295' || fail "pas sur tous les bureaux : $(xprop -id "$panel" _NET_WM_DESKTOP)"
# Sticky as well, where the window manager keeps that state (openbox says "every desktop" alone).
if xprop -root _NET_SUPPORTED | grep -q '_NET_WM_STATE_STICKY'; then
  xprop -id "$panel" _NET_WM_STATE | grep -q '_NET_WM_STATE_STICKY' || fail "pas collant : $(xprop -id "$panel" _NET_WM_STATE)"
fi
[ "$(xdotool get_num_desktops)" -ge 2 ] || xdotool set_num_desktops 2
xdotool set_desktop 1
until_true 30 sh -c '[ "$(xdotool get_desktop)" = 1 ]' || fail "le bureau 2 n'a pas été atteint"
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }
until_true 30 sh -c "! xwininfo -id $(xdotool search --name '^xmessage$' | head -n1) | grep -q IsViewable" ||
  fail "le gestionnaire de fenêtres ne change pas de bureau"
viewable "$panel" || fail "le panneau a disparu sur le bureau 2"
xdotool set_desktop 0

# A drag of its background (the margin above the cup) moves it by as much.
eval "$(xdotool getwindowgeometry --shell "$panel")"
from_x=$((X + 12))
from_y=$((Y + 12))
xdotool mousemove "$from_x" "$from_y"
sleep 0.3
xdotool mousedown 1
for step in 1 2 3 4 5 6; do
  xdotool mousemove $((from_x + step * 25)) $((from_y + step * 15))
  sleep 0.1
done
xdotool mouseup 1
moved() {
  eval "$(xdotool getwindowgeometry --shell "$panel")"
  [ $((X - (from_x - 12) - 150)) -le 2 ] && [ $(((from_x - 12) + 150 - X)) -le 2 ] &&
    [ $((Y - (from_y - 12) - 90)) -le 2 ] && [ $(((from_y - 12) + 90 - Y)) -le 2 ]
}
until_true 30 moved || fail "le glisser du fond n'a pas déplacé le panneau : $(geometry)"
grep -q "Pause proposée" "$work/app.log"
echo "panneau de pause : OK"
