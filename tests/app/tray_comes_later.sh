#!/usr/bin/env bash
# A panel that starts after the program, as at a login that starts both at once:
# openbox under Xvfb at 1366x768, the program started first with no tray. Once it
# has waited for a tray in vain its alert "Pas d'icône dans la barre système"
# shows, over the main and first-run windows. Then tint2 starts: its tray comes,
# the program's icon is placed in it, and the alert closes by itself (its text
# would now be false) while the two windows stay. Screenshots: <work>/no-tray.png,
# <work>/tray-came.png. Skipped (77) when a tool is missing.
# Usage: tray_comes_later.sh <orvalie> <work folder>
set -u
program=$1
work=$2
tools="tint2 xdotool xwininfo"
desktop_screen=1366x768
. "$(dirname "$0")/desktop_session.sh"
export LC_ALL=C.UTF-8

# The program's visible windows with the role it gives them (WM_WINDOW_ROLE).
shown_with_role() {
    local w
    for w in $(xdotool search --onlyvisible --name '^Orvalie$' 2>/dev/null); do
        [ "$(role_of "$w")" = "$1" ] && echo "$w"
    done
}
alert_shown() { [ -n "$(shown_with_role tray-notice)" ]; }
alert_gone() { ! alert_shown; }
windows_shown() { [ -n "$(shown_with_role main)" ] && [ -n "$(shown_with_role first-run)" ]; }
# The icon placed: one of the program's windows inside the panel's.
icon_in_panel() {
    local panel
    for panel in $(xdotool search --onlyvisible --classname '^tint2$' 2>/dev/null); do
        xwininfo -tree -id "$panel" 2>/dev/null | grep -q '("orvalie" "Orvalie")' && return 0
    done
    return 1
}

"$program" >"$work/orvalie.log" 2>&1 &
pids+=($!)
until_true 60 windows_shown || fail "no main and first-run windows"
until_true 60 grep -q "Pas de zone de notification" "$work/orvalie.log" || fail "the program found a tray"
until_true 60 alert_shown || fail "no alert on a desktop without a tray"
windows_shown || fail "the main or first-run window went with the alert"
shoot no-tray.png

XDG_CONFIG_HOME="$work/x/wm-config" tint2 >"$work/tint2.log" 2>&1 &
pids+=($!)
until_true 60 /usr/bin/python3 "$support/x_tray_owned.py" || fail "tint2 gave no tray"
until_true 60 icon_in_panel || fail "the icon was not placed in the tray"
until_true 30 alert_gone || fail "the alert still says there is no tray, its icon placed in one"
windows_shown || fail "the main or first-run window went with the alert"
shoot tray-came.png
echo "tray comes later OK"
