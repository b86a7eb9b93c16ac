#!/usr/bin/env bash
# A launch where none of the platforms Qt would try can start ends with the reason
# and status 1, never Qt's abort: a Wayland session whose compositor is not there
# (or whose plugin is not installed) without X11, and a platform nobody installed.
# Usage: missing_display.sh <orvalie>
set -u
exe="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
fail=0
launch() { # label, then the environment of the launch
  local label="$1"; shift
  env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" \
    XDG_DATA_HOME="$work/data" ORVALIE_DB="$work/db.sqlite" LANG=C.UTF-8 "$@" \
    timeout 60 "$exe" >"$work/out" 2>"$work/err"
  local status=$?
  if [ "$status" != 1 ]; then echo "FAIL $label: status $status, expected 1"; fail=1; fi
  if ! head -n 1 "$work/err" | grep -q "^Orvalie ne peut pas s'afficher"; then
    echo "FAIL $label: no reason given"; fail=1
  fi
  if grep -q "Could not\|failed to start" "$work/err"; then echo "FAIL $label: Qt's own abort"; fail=1; fi
  [ "$fail" = 0 ] && echo "ok   $label" && sed 's/^/     /' "$work/err"
  if [ -e "$work/db.sqlite" ]; then echo "FAIL $label: the database was opened"; fail=1; fi
}
launch "Wayland without its compositor" WAYLAND_DISPLAY=wayland-absent XDG_SESSION_TYPE=wayland
launch "a platform nobody installed" QT_QPA_PLATFORM=nulle-part
grep -q "nulle-part" "$work/err" || { echo "FAIL the missing platform is not named"; fail=1; }
exit $fail
