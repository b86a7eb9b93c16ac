#!/usr/bin/env bash
# Runs the calendar service tests against a real Evolution Data Server: a
# session bus of their own (dbus-run-session), user folders of their own, the
# built-in personal calendar holding the test events and a holiday calendar
# subscribed from a server on the loopback address. Nothing of the user's
# session or home is touched; the services started end with the bus.
# With --own-buses, the tests start and end the session buses they need
# themselves, in the same folders.
# Usage: calendar_service.sh [--own-buses] TEST_BINARY [gtest options]
set -euo pipefail
own_buses=false
if [ "${1:-}" = --own-buses ]; then
  own_buses=true
  shift
fi
binary=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
for tool in dbus-run-session dbus-send /usr/bin/python3 /usr/libexec/evolution-source-registry \
    /usr/libexec/evolution-calendar-factory; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (tools/deps.sh --tests installs it)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/orvalie-eds.XXXXXX")
server=""
cleanup() {
  local status=$?
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  # The services of the private bus leave with it; any still there after a
  # while are ours (their pids were taken from that bus) and are ended.
  if [ -s "$work/pids" ]; then
    for _ in $(seq 100); do
      alive=0
      while read -r pid; do kill -0 "$pid" 2>/dev/null && alive=1; done <"$work/pids"
      [ "$alive" = 0 ] && break
      sleep 0.1
    done
    while read -r pid; do kill "$pid" 2>/dev/null || true; done <"$work/pids"
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

home=$work/home
mkdir -p "$home/data/evolution/calendar/system" "$home/config/evolution/sources" "$home/cache" \
  "$home/runtime" "$work/web"
chmod 700 "$home/runtime"
cp "$here/calendar.ics" "$home/data/evolution/calendar/system/calendar.ics"
cp "$here/holidays.ics" "$work/web/holidays.ics"

# The subscription's server: loopback only, on a port the system picks.
/usr/bin/python3 - "$work/web" "$work/port" <<'PY' &
import functools, http.server, os, socketserver, sys
class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
handler = functools.partial(Quiet, directory=sys.argv[1])
with socketserver.TCPServer(("127.0.0.1", 0), handler) as httpd:
    with open(sys.argv[2] + ".tmp", "w") as f:
        f.write(str(httpd.server_address[1]))
    os.rename(sys.argv[2] + ".tmp", sys.argv[2])
    httpd.serve_forever()
PY
server=$!
for _ in $(seq 300); do [ -s "$work/port" ] && break; sleep 0.1; done
[ -s "$work/port" ] || { echo "the loopback server did not start" >&2; exit 1; }
sed "s/@PORT@/$(cat "$work/port")/" "$here/holidays.source.in" \
  >"$home/config/evolution/sources/orvalie-test-holidays.source"
# The user's mail identity: meetings they declined are theirs by this address.
cp "$here/identity.source" "$home/config/evolution/sources/orvalie-test-identity.source"

cat >"$work/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
# Inside the private bus: runs the tests, then notes the pids of the services
# the bus started so that none outlives the run.
"$@"
status=$?
for name in $(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.ListNames 2>/dev/null | grep -o 'org\.gnome\.evolution\.dataserver\.[A-Za-z0-9]*'); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null |
    awk '/uint32/ {print $2}' >>"$ORVALIE_EDS_PIDS" || true
done
exit $status
INSIDE

run_bus=(dbus-run-session -- bash "$work/inside.sh")
$own_buses && run_bus=()
env -i PATH="$PATH" HOME="$home" USER="${USER:-root}" LANG="${LANG:-fr_FR.UTF-8}" TZ=Europe/Paris \
  XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
  XDG_RUNTIME_DIR="$home/runtime" TMPDIR="$work" GSETTINGS_BACKEND=memory QT_QPA_PLATFORM=offscreen \
  QT_LOGGING_RULES="${QT_LOGGING_RULES:-*.info=false}" ${LOCPATH:+LOCPATH="$LOCPATH"} \
  ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
  ORVALIE_DB="$home/data/orvalie-test.sqlite" ORVALIE_EDS_PIDS="$work/pids" \
  "${run_bus[@]}" "$binary" "$@"
