# Sourced by the desktop tests: a private Xvfb with openbox, the program's user
# folders inside $work, and the helpers they share. Needs $work and the list of
# tools in $tools; exits 77 (skipped) when one is missing.
for tool in Xvfb openbox xprop sqlite3 $tools; do
  command -v "$tool" >/dev/null || { echo "outil manquant : $tool (voir tools/deps.sh)"; exit 77; }
done

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -CONT "$pid" 2>/dev/null; kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
}
trap cleanup EXIT
fail() {
  echo "ÉCHEC : $*"
  for log in "$work"/*.log; do echo "--- $log"; tail -n 30 "$log"; done
  exit 1
}
# Polls a condition for up to $1 seconds.
until_true() {
  local seconds=$1; shift
  local end=$((SECONDS + seconds))
  while ((SECONDS < end)); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}
alive() { kill -0 "$1" 2>/dev/null; }
ended() { ! kill -0 "$1" 2>/dev/null; }
activity_count() { sqlite3 -readonly "$ORVALIE_DB" 'SELECT count(*) FROM activity' 2>/dev/null || echo 0; }

rm -rf "$work"
mkdir -p "$work/runtime" "$work/config/Orvalie" "$work/data" "$work/cache"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" ORVALIE_DB="$work/db.sqlite"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="orvalie.*.info=true" XDG_SESSION_TYPE=x11
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
# The build tree's program runs under the development identity.
conf="$work/config/Orvalie/orvalie-dev.ini"

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
until_true 10 test -s "$work/display" || fail "Xvfb n'a pas démarré"
export DISPLAY=":$(head -n1 "$work/display")"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
until_true 20 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' || fail "openbox absent"
