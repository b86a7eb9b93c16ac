# Sourced by the scripts that start the program with its agent endpoint on: its own
# database and folders under WORK, the desktop's secret service out of reach (the
# token goes to a file), no proxy, and a free loopback port. Sets `ini` (the
# preferences of a build-tree binary, INI form), `port` and `url`.
# endpoint_env WORK
endpoint_env() {
  local work=$1
  endpoint_work=$work
  rm -rf "$work"
  mkdir -p "$work/runtime" "$work/config/Orvalie"
  chmod 700 "$work/runtime"
  export XDG_RUNTIME_DIR="$work/runtime" ORVALIE_DB="$work/db.sqlite"
  export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
  export QT_QPA_PLATFORM=offscreen
  unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY
  port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  ini="$work/config/Orvalie/orvalie-dev.ini"
  printf '[General]\nmcpEnabled=true\nmcpPort=%s\n' "$port" >"$ini"
  url="http://127.0.0.1:$port/mcp"
}

# endpoint_start PROGRAM: starts PROGRAM in the background with that endpoint (its pid in
# `pid`, its output in WORK/program.log); `fail MESSAGE` then stops it, shows its output
# and ends the script with status 1.
endpoint_start() {
  "$1" --no-window >"$endpoint_work/program.log" 2>&1 &
  pid=$!
}
fail() {
  echo "FAILED: $*"
  stop_processes "$pid"
  cat "$endpoint_work/program.log"
  exit 1
}
