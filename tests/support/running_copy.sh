# Sourced by the scripts whose second launch hands links to a running copy (after
# waits.sh): its own database and folders under WORK, no session bus, offscreen,
# and the project Lostec. Starts it (`app` is its process) and, on exit, ends it;
# `fail` tells why and shows its log.
# running_copy PROGRAM WORK
running_copy() {
  local program=$1
  command -v sqlite3 >/dev/null 2>&1 || { echo "sqlite3 missing"; exit 77; }
  running_copy_work=$2
  rm -rf "$running_copy_work"
  mkdir -p "$running_copy_work/runtime"
  chmod 700 "$running_copy_work/runtime"
  export XDG_RUNTIME_DIR="$running_copy_work/runtime" ORVALIE_DB="$running_copy_work/db.sqlite"
  export XDG_CONFIG_HOME="$running_copy_work/config" XDG_DATA_HOME="$running_copy_work/data"
  export XDG_CACHE_HOME="$running_copy_work/cache"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$running_copy_work/no-bus" QT_QPA_PLATFORM=offscreen
  export QT_LOGGING_RULES="orvalie.*.info=true"
  unset DISPLAY WAYLAND_DISPLAY
  app=""
  trap 'stop_processes $app' EXIT

  "$program" --migrate >/dev/null 2>&1 || fail "--migrate"
  sqlite3 "$ORVALIE_DB" "INSERT INTO project (name, color) VALUES ('Lostec', 'peach');" || fail "no project inserted"
  "$program" --no-window >"$running_copy_work/app.log" 2>&1 &
  app=$!
  until_true 60 sh -c "grep -q 'Suivi démarré' '$running_copy_work/app.log' || ! kill -0 $app" >/dev/null 2>&1
  kill -0 "$app" 2>/dev/null || fail "the program ended"
  grep -q 'Suivi démarré' "$running_copy_work/app.log" || fail "the program did not start"
}

fail() { echo "FAILED: $*"; cat "$running_copy_work/app.log" 2>/dev/null; exit 1; }
