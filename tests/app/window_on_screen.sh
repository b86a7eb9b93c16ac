#!/usr/bin/env bash
# The main window and the first-run window on a laptop's screen: openbox with a
# tint2 panel under Xvfb at SIZE. Each opens with its whole frame (title bar and
# bottom edge included) inside the work area (_NET_WORKAREA): the main window at
# 1180 x 800, or at the work area less its frame where that is smaller (its
# minimum, 960 x 620, gives way only to a smaller work area), the first-run
# window at 680 x 560 or what the work area holds. A kept frame that no longer
# fits is brought inside: one moved partly off the screen, and one kept larger on
# a monitor a fifth larger; one kept on a monitor much wider is dropped (Qt's
# rule) and the window opens as at first. Every case is run and its figures
# printed; the test fails if any case failed. Screenshots: <work>/*.png.
# Skipped (77) when a tool is missing.
# Usage: window_on_screen.sh <orvalie> <work folder> <size, e.g. 1366x768>
set -u
program=$1
work=$2
size=$3
tools="tint2 xdotool xwininfo"
desktop_screen=$size
desktop_panel=tint2
. "$(dirname "$0")/desktop_session.sh"
export LC_ALL=C.UTF-8
unset QT_LOGGING_RULES

work_area() {
    set -- $(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g')
    ax=$1 ay=$2 aw=$3 ah=$4
}

# The program's framed windows, one line each: ROLE X Y WIDTH HEIGHT LEFT RIGHT TOP
# BOTTOM (the client's place and size, then the frame's extents). ROLE is the
# one the program gives the window (WM_WINDOW_ROLE), "main" or "first-run"; its
# other windows (an alert, say) are left out.
windows() {
    local w info role extents
    for w in $(xdotool search --onlyvisible --name '^Orvalie$' 2>/dev/null); do
        role=$(role_of "$w")
        [ "$role" = main ] || [ "$role" = first-run ] || continue
        info=$(xwininfo -id "$w" 2>/dev/null) || continue
        # Only a window the manager has framed has extents.
        extents=$(xprop -id "$w" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
        [ -n "$extents" ] || continue
        echo "$role $(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p') \
$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p') $(echo "$info" | sed -n 's/.*Width: *//p') \
$(echo "$info" | sed -n 's/.*Height: *//p') $extents"
    done
}
window_id() { # role
    local w
    for w in $(xdotool search --onlyvisible --name '^Orvalie$' 2>/dev/null); do
        [ "$(role_of "$w")" = "$1" ] || continue
        xprop -id "$w" _NET_FRAME_EXTENTS 2>/dev/null | grep -q = || continue
        echo "$w"
        return
    done
}

min() { echo $(($1 < $2 ? $1 : $2)); }

# fits LINE WIDTH HEIGHT: the window's frame is inside the work area and the
# window is at WIDTH x HEIGHT, or at the work area less its frame where smaller.
fits() {
    set -- $1 "$2" "$3"
    # One window's line, whole: anything else has no place to compare.
    [ $# -eq 11 ] || return 1
    local x=$2 y=$3 w=$4 h=$5 l=$6 r=$7 t=$8 b=$9 want_w=${10} want_h=${11}
    [ $((x - l)) -ge "$ax" ] && [ $((y - t)) -ge "$ay" ] && [ $((x + w + r)) -le $((ax + aw)) ] &&
        [ $((y + h + b)) -le $((ay + ah)) ] &&
        [ "$w" -eq "$(min "$want_w" $((aw - l - r)))" ] && [ "$h" -eq "$(min "$want_h" $((ah - t - b)))" ]
}

describe() { # LINE
    set -- $1
    echo "  $1: ${4}x${5} frame x $(($2 - $6))..$(($2 + $4 + $7)) y $(($3 - $8))..$(($3 + $5 + $9))" \
        "(title bar $8, bottom edge $9)"
}

failures=0
# check LABEL MAIN_WIDTH MAIN_HEIGHT: waits for both windows to settle where they must.
check() {
    local label=$1 main_w=$2 main_h=$3
    settled() {
        local lines main first
        lines=$(windows)
        main=$(echo "$lines" | grep '^main ')
        first=$(echo "$lines" | grep '^first-run ')
        [ -n "$main" ] && [ -n "$first" ] && fits "$main" "$main_w" "$main_h" && fits "$first" 680 560
    }
    work_area
    if until_true 30 settled; then
        echo "$label: OK on a work area ${aw}x${ah} at $ax,$ay (frames as end-exclusive ranges)"
    else
        echo "ÉCHEC $label: a window is not where it must be on a work area ${aw}x${ah} at $ax,$ay" \
            "(main ${main_w}x${main_h} or less, first-run 680x560 or less, frames inside)"
        failures=$((failures + 1))
    fi
    windows | while read -r line; do describe "$line"; done
    shoot "$label.png"
}

start_program() {
    "$program" >>"$work/orvalie.log" 2>&1 &
    prog=$!
    pids+=("$prog")
    has_windows() { [ -n "$(window_id main)" ] && [ -n "$(window_id first-run)" ]; }
    until_true 60 has_windows || fail "the program showed no main and first-run windows"
}
# SIGTERM ends it cleanly, its frame kept.
stop_program() {
    kill -TERM "$prog"
    until_true 60 ended "$prog" || fail "the program did not end on SIGTERM"
}

# A first run: both windows centred, inside.
start_program
check "$size-first-run" 1180 800
main_size=$(windows | grep '^main ' | cut -d' ' -f4,5)

# Moved partly off the screen, past its right and bottom edges: brought back whole at its size.
xdotool windowmove "$(window_id main)" $((ax + aw - 300)) $((ay + ah - 200))
off_screen() { set -- $(windows | grep '^main '); [ $# -eq 9 ] && [ $(($3 + $5)) -gt $((ay + ah)) ]; }
until_true 30 off_screen || fail "the window manager did not move the window off the screen"
stop_program
start_program
check "$size-kept-off-screen" ${main_size:-1180 800}

# kept_elsewhere LABEL MONITOR WIDTH HEIGHT MAIN_WIDTH MAIN_HEIGHT: the main window
# made WIDTH x HEIGHT on a monitor of MONITOR's size, then the program opened on
# this screen again, where it must have MAIN_WIDTH x MAIN_HEIGHT or what fits.
kept_elsewhere() {
    local label=$1 monitor=$2 width=$3 height=$4
    stop_program
    stop_processes "${x_pids[@]}"
    x_pids=()
    X_SCREEN="${monitor}x24" X_PANEL=tint2 start_x_session openbox "$work/x-$label" || fail "no $monitor X session"
    start_program
    # Asked until it holds: the program may still be placing the window it just opened.
    made() {
        set -- $(windows | grep '^main ')
        [ $# -eq 9 ] && [ "$4" -eq "$width" ] && [ "$5" -eq "$height" ] && return 0
        local w
        w=$(window_id main)
        xdotool windowsize "$w" "$width" "$height" 2>/dev/null
        xdotool windowmove "$w" 60 40 2>/dev/null
        return 1
    }
    until_true 30 made || fail "the window manager did not make the window ${width}x${height}"
    stop_program
    stop_processes "${x_pids[@]}"
    x_pids=()
    X_SCREEN="${size}x24" X_PANEL=tint2 start_x_session openbox "$work/x-$label-back" || fail "no $size X session"
    start_program
    check "$size-$label" "$5" "$6"
}

# A monitor a fifth larger: the kept frame, made smaller where it does not fit.
screen_w=${size%x*}
screen_h=${size#*x}
larger_w=$((screen_w * 6 / 5))
larger_h=$((screen_h * 6 / 5))
kept_elsewhere kept-on-a-larger-monitor "${larger_w}x${larger_h}" $((larger_w - 100)) $((larger_h - 100)) \
    $((larger_w - 100)) $((larger_h - 100))
# A monitor much wider (over a quarter): Qt takes the kept frame for another
# screen's and drops it; the window opens as at first.
kept_elsewhere kept-on-a-much-larger-monitor 2560x1440 2400 1300 1180 800

stop_program
[ "$failures" -eq 0 ] || exit 1
echo "window on screen OK"
