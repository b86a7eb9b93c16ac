#!/usr/bin/env bash
# The agent endpoint of the running program, spoken to with curl: refused without
# the token, the nine tools with it, a silent connection closed after the time-out
# while another request is answered, and a flood of connections that does not keep
# a valid request from being answered. Its own database, folders and port; the
# desktop's secret service is kept out of reach, so the token goes to the file.
# Usage: endpoint_curl.sh <orvalie> <work folder>
set -u
program=$1
work=$2
python=/usr/bin/python3
command -v curl >/dev/null 2>&1 || { echo "curl missing"; exit 77; }
. "$(cd "$(dirname "$0")/../support" && pwd)/waits.sh"

rm -rf "$work"
mkdir -p "$work/runtime" "$work/config/Orvalie"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" ORVALIE_DB="$work/db.sqlite"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
export QT_QPA_PLATFORM=offscreen
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY

# The preferences of a build-tree binary (QSettings, INI form).
port=$($python -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf '[General]\nmcpEnabled=true\nmcpPort=%s\n' "$port" >"$work/config/Orvalie/orvalie-dev.ini"
url="http://127.0.0.1:$port/mcp"

"$program" --no-window >"$work/program.log" 2>&1 &
pid=$!
fail() {
    echo "FAILED: $*"
    stop_processes "$pid"
    cat "$work/program.log"
    exit 1
}

ping='{"jsonrpc":"2.0","id":1,"method":"ping"}'
status() { curl -s -o /dev/null -w '%{http_code}' --max-time 5 "$@" "$url"; }

listening() { [ "$(status -d "$ping")" = 401 ] || ended "$pid"; }
until_true 60 listening || true
ended "$pid" && fail "the program ended"
[ "$(status -d "$ping")" = 401 ] || fail "the endpoint did not answer in 60 s"
curl -s -D - -o /dev/null -d "$ping" "$url" | grep -qi '^WWW-Authenticate: Bearer' || fail "401 without its challenge"
ls "$work/config/Orvalie/secrets/" >/dev/null 2>&1 || fail "no token file"
token_file=$(ls "$work"/config/Orvalie/secrets/*.token)
[ "$(stat -c %a "$token_file")" = 600 ] || fail "the token file is readable by others"
token=$(cat "$token_file")
auth="Authorization: Bearer $token"

[ "$(status -H "Authorization: Bearer wrong" -d "$ping")" = 401 ] || fail "a wrong token was accepted"
names=$(curl -s --max-time 5 -H "$auth" -d '{"jsonrpc":"2.0","id":2,"method":"tools/list"}' "$url" |
    $python -c 'import json,sys; print(",".join(t["name"] for t in json.load(sys.stdin)["result"]["tools"]))')
[ "$names" = "get_summary,get_timeline,search_activity,list_projects,get_active_project,set_active_project,stop_active_project,assign_time,start_focus" ] ||
    fail "tools listed: $names"

# A silent connection is closed after about ten seconds; meanwhile another request is answered.
$python - "$port" "$url" "$auth" <<'PY' || fail "silent connection"
import socket, subprocess, sys, time
port, url, auth = int(sys.argv[1]), sys.argv[2], sys.argv[3]
silent = socket.create_connection(("127.0.0.1", port))
opened = time.monotonic()
code = subprocess.run(["curl", "-s", "-o", "/dev/null", "-w", "%{http_code}", "--max-time", "5", "-H", auth,
                       "-d", '{"jsonrpc":"2.0","id":3,"method":"ping"}', url], capture_output=True, text=True).stdout
assert code == "200", "request beside the silent connection: " + code
silent.settimeout(30)
assert silent.recv(1) == b"", "the silent connection got bytes"
elapsed = time.monotonic() - opened
assert 8 <= elapsed <= 20, "closed after %.1f s" % elapsed
print("silent connection closed after %.1f s" % elapsed)
PY

# A hundred connections at once: while they are held the endpoint keeps its cap, and a
# valid request is answered once they are gone or have timed out.
$python - "$port" "$url" "$auth" <<'PY' || fail "flood"
import socket, subprocess, sys, time
port, url, auth = int(sys.argv[1]), sys.argv[2], sys.argv[3]
def ask():
    return subprocess.run(["curl", "-s", "-o", "/dev/null", "-w", "%{http_code}", "--max-time", "5", "-H", auth,
                           "-d", '{"jsonrpc":"2.0","id":4,"method":"ping"}', url], capture_output=True, text=True).stdout
flood = [socket.create_connection(("127.0.0.1", port)) for _ in range(100)]
start = time.monotonic()
code = ask()
while code != "200" and time.monotonic() - start < 20:
    time.sleep(0.5)
    code = ask()
assert code == "200", "no answer while the flood was held: " + code
print("answered %.1f s after the flood" % (time.monotonic() - start))
flood += [socket.create_connection(("127.0.0.1", port)) for _ in range(100)]
for s in flood:
    s.close()
time.sleep(0.5)
assert ask() == "200", "no answer after the flood"
PY

kill -0 "$pid" 2>/dev/null || fail "the program ended"
kill -TERM "$pid"
until_true 30 ended "$pid" || fail "SIGTERM did not end the program"
wait "$pid"
echo "endpoint OK"
