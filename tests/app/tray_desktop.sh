#!/usr/bin/env bash
# The tray on a real X11 desktop: openbox with a tint2 panel at the bottom under
# Xvfb. Clicking the tray icon opens the menu-bar window wholly inside the
# screen's available area and clear of the panel; a focus session started from
# it by keyboard (Tab to "30 min", Space) is stored, and the window, placed again,
# is still inside. Screenshots: <work>/menu-open.png and <work>/menu-focus.png.
# Skipped (77) when a tool is missing.
# Usage: tray_desktop.sh <orvalie> <work folder>
set -u
program=$1
work=$2
tools="tint2 xdotool xwininfo"
. "$(dirname "$0")/desktop_session.sh"
export LC_ALL=C.UTF-8
unset QT_LOGGING_RULES

tint2 >"$work/tint2.log" 2>&1 &
pids+=($!)
# The tray must exist before the program looks for it.
until_true 60 grep -q "systray started" "$work/tint2.log" || fail "tint2 started no tray"
"$program" --no-window >"$work/orvalie.log" 2>&1 &
pids+=($!)

geometry_of() { # window-tree pattern -> "w h x y" (absolute position)
    g=$(xwininfo -root -tree | grep "$1" | grep -o '[0-9]*x[0-9]*+[0-9-]*+[0-9-]*  +[0-9-]*+[0-9-]*' | head -1)
    [ -n "$g" ] || return
    w=${g%%x*}; r=${g#*x}; h=${r%%+*}; a=${g##* +}
    echo "$w $h ${a%%+*} ${a#*+}"
}

panel_shown() { [ -n "$(geometry_of '("tint2" "Tint2")')" ]; }
until_true 60 panel_shown || fail "no tint2 panel"
set -- $(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g')
ax=$1 ay=$2 aw=$3 ah=$4
set -- $(geometry_of '("tint2" "Tint2")')
pw=$1 ph=$2 px=$3 py=$4

# The tray icon, once tint2 has embedded it and laid it out inside the panel.
docked() {
    set -- $(geometry_of '("orvalie" "Orvalie")')
    [ $# -eq 4 ] && [ "$4" -ge "$py" ] && [ "$3" -gt 0 ]
}
until_true 60 docked || fail "no tray icon appeared in the panel"
set -- $(geometry_of '("orvalie" "Orvalie")')
iw=$1 ih=$2 ix=$3 iy=$4
echo "icon ${iw}x${ih} at $ix,$iy; available ${aw}x${ah} at $ax,$ay; panel ${pw}x${ph} at $px,$py"

# The menu-bar window: the program's visible window wider than the icon.
menu_geometry() {
    for w in $(xdotool search --onlyvisible --class orvalie 2>/dev/null); do
        info=$(xwininfo -id "$w")
        x=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
        y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
        width=$(echo "$info" | sed -n 's/.*Width: *//p')
        height=$(echo "$info" | sed -n 's/.*Height: *//p')
        [ "$width" -ge 200 ] && { echo "$x $y $width $height"; return; }
    done
}

check_inside() { # label
    set -- $(menu_geometry)
    [ $# -eq 4 ] || fail "$1: no menu-bar window"
    x=$1 y=$2 w=$3 h=$4
    echo "$label: window ${w}x${h} at $x,$y"
    [ "$x" -ge "$ax" ] && [ "$y" -ge "$ay" ] && [ $((x + w)) -le $((ax + aw)) ] && [ $((y + h)) -le $((ay + ah)) ] ||
        fail "$label: the window leaves the available area"
    if [ "$x" -lt $((px + pw)) ] && [ $((x + w)) -gt "$px" ] && [ "$y" -lt $((py + ph)) ] && [ $((y + h)) -gt "$py" ]; then
        fail "$label: the window overlaps the panel"
    fi
}

xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2)) click 1
menu_shown() { [ -n "$(menu_geometry)" ]; }
until_true 60 menu_shown || true
label="opened"; check_inside
shoot menu-open.png

# Tab reaches the active-project menu ("Choisir un projet"), the focus block's
# project picker, then "30 min"; Space starts the session.
xdotool key Tab
sleep 0.3
xdotool key Tab
sleep 0.3
xdotool key Tab
sleep 0.3
xdotool key space
focus_started() { [ "$(sqlite3 "$ORVALIE_DB" "SELECT count(*) FROM focus_session" 2>/dev/null || echo 0)" -ge 1 ] 2>/dev/null; }
until_true 60 focus_started || fail "no focus session was started from the window"
sleep 0.5
label="focus session"; check_inside
shoot menu-focus.png
echo "tray desktop OK"
