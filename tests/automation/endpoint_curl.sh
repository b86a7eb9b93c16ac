#!/usr/bin/env bash
# The agent endpoint of the running program, spoken to with curl: refused without
# the token, the nine tools with it, silent and trickling connections closed at the
# request deadline while another request is answered, a flood of connections that does
# not keep a valid request from being answered, refusals that end the connection at
# once; calls over every year and bodies of every size.
# Its own database, folders and port; the token goes to the file.
# Usage: endpoint_curl.sh <orvalie> <work folder>
set -u
program=$1
work=$2
python=/usr/bin/python3
command -v curl >/dev/null 2>&1 || { echo "curl missing"; exit 77; }
. "$(cd "$(dirname "$0")/../support" && pwd)/waits.sh"
. "$(cd "$(dirname "$0")/../support" && pwd)/endpoint_env.sh"
endpoint_env "$work"

endpoint_start "$program"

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

# Silent and trickling connections are closed at the request deadline (a few seconds,
# however the bytes trickle); meanwhile another request is answered.
$python - "$port" "$url" "$auth" <<'PY' || fail "silent connection"
import socket, subprocess, sys, time
port, url, auth = int(sys.argv[1]), sys.argv[2], sys.argv[3]
silent = socket.create_connection(("127.0.0.1", port))
trickling = socket.create_connection(("127.0.0.1", port))
opened = time.monotonic()
code = subprocess.run(["curl", "-s", "-o", "/dev/null", "-w", "%{http_code}", "--max-time", "5", "-H", auth,
                       "-d", '{"jsonrpc":"2.0","id":3,"method":"ping"}', url], capture_output=True, text=True).stdout
assert code == "200", "request beside the silent connection: " + code
trickling.settimeout(0.5)
sent = 0
# A byte every half second: the end (or a reset) comes at the deadline all the same.
while time.monotonic() - opened < 30:
    try:
        trickling.send(b"P")
        sent += 1
        if trickling.recv(1) == b"":
            break
    except socket.timeout:
        continue
    except OSError:
        break
closed = time.monotonic() - opened
assert closed < 30, "the trickling connection stayed open"
silent.settimeout(30)
assert silent.recv(1) == b"", "the silent connection got bytes"
elapsed = time.monotonic() - opened
assert 3 <= elapsed <= 20, "closed after %.1f s" % elapsed
print("silent connection closed after %.1f s, trickling one after %.1f s (%d bytes)" % (elapsed, closed, sent))
PY

# Connections beyond the ones served wait their turn: a hundred idle ones held open do
# not get a valid request reset, it is answered once their deadline frees a place; fifty
# requests at once beside sixteen idle sockets are all answered.
$python - "$port" "$url" "$auth" <<'PY' || fail "flood"
import socket, subprocess, sys, threading, time
port, url, auth = int(sys.argv[1]), sys.argv[2], sys.argv[3]
def ask(n=4):
    return subprocess.run(["curl", "-s", "-o", "/dev/null", "-w", "%{http_code}", "--max-time", "60", "-H", auth,
                           "-d", '{"jsonrpc":"2.0","id":%d,"method":"ping"}' % n, url], capture_output=True, text=True).stdout
flood = [socket.create_connection(("127.0.0.1", port)) for _ in range(100)]
start = time.monotonic()
code = ask()
assert code == "200", "no answer while the flood was held: " + code
print("answered %.1f s after the flood" % (time.monotonic() - start))
for s in flood:
    s.close()
idle = [socket.create_connection(("127.0.0.1", port)) for _ in range(16)]
codes = {}
def one(n):
    codes[n] = ask(n)
threads = [threading.Thread(target=one, args=(n,)) for n in range(100, 150)]
for t in threads:
    t.start()
for t in threads:
    t.join()
wrong = {n: c for n, c in codes.items() if c != "200"}
assert not wrong, "requests beside idle sockets: %s" % wrong
for s in idle:
    s.close()
print("fifty requests at once beside sixteen idle sockets: all answered")
PY

# Refusals from the head or at the buffer's limit end the connection at once: a client
# reading to the end has the answer, then the end, without waiting for any time-out.
$python - "$port" "$auth" <<'PY' || fail "refusals end the connection"
import socket, sys, time
port, auth = int(sys.argv[1]), sys.argv[2]
envelope = b'{"jsonrpc":"2.0","id":9,"method":"ping","params":{"pad":"%s"}}'
body = envelope % (b"x" * (1_000_001 - len(envelope) + 2))
head = "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\n%s\r\nContent-Length: %d\r\n\r\n" % (auth, len(body))
for label, data, expected in (("Content-Length 1,000,001", head.encode() + body, b"HTTP/1.1 400 "),
                              ("a buffer of 1,016,385 bytes", b"a" * 1016385, b"HTTP/1.1 413 ")):
    s = socket.create_connection(("127.0.0.1", port))
    started = time.monotonic()
    s.sendall(data)
    s.settimeout(30)
    got = b""
    while True:
        chunk = s.recv(65536)
        if not chunk:
            break
        got += chunk
    took = time.monotonic() - started
    s.close()
    assert got.startswith(expected), "%s: %r" % (label, got[:40])
    assert took < 3, "%s: the connection ended after %.1f s" % (label, took)
    print("%s: %s, ended after %.2f s" % (label, got.split(b"\r\n")[0].decode(), took))
PY

# Requests of every size and span: a summary and an assignment, counted then applied, from
# year 1 to 9999 over a stored history never hold the program (a ping meanwhile is answered
# promptly), bodies up to 1,000,000 bytes are read and answered, larger ones get 400
# (never a reset), and a search text too long to search is refused in the tool's words.
$python - "$port" "$url" "$auth" "$work/db.sqlite" <<'PY' || fail "long requests"
import json, os, sqlite3, subprocess, sys, threading, time
port, url, auth, path = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
db = sqlite3.connect(path, timeout=30)
first = time.time() - 200 * 86400
db.execute("""WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 199 * 60)
              INSERT INTO activity (start, end, bundle_id, app_name, title, kind)
              SELECT ? + (i / 60) * 86400 + (i % 60) * 300, ? + (i / 60) * 86400 + (i % 60) * 300 + 290,
                     'org.gnome.TextEditor', 'Éditeur', 'notes ' || (i % 7), 'app' FROM n""", (first, first))
db.commit()
db.close()

def call(body, seconds):
    done = subprocess.run(["curl", "-s", "-o", "-", "-w", "\n%{http_code}", "--max-time", str(seconds), "-H", auth,
                           "-H", "Content-Type: application/json", "--data-binary", "@-", url],
                          input=body if isinstance(body, bytes) else body.encode(), capture_output=True)
    text, _, code = done.stdout.decode(errors="replace").rpartition("\n")
    return code, text

def tool(name, arguments, seconds=60):
    code, text = call(json.dumps({"jsonrpc": "2.0", "id": 7, "method": "tools/call",
                                  "params": {"name": name, "arguments": arguments}}), seconds)
    assert code == "200", f"{name}: status {code}"
    return json.loads(text)["result"]

wide = {"from": "0001-01-01", "to": "9999-12-31"}
every = {"project": "none", "from": "0001-01-01T00:00", "to": "9999-12-31T23:59"}
# The applied assignment writes every row: a slice at a time, pings answered between slices.
for label, name, arguments in (("get_summary", "get_summary", wide),
                               ("assign_time", "assign_time", every),
                               ("assign_time applied", "assign_time", dict(every, dry_run=False))):
    answer = {}
    def work():
        started = time.monotonic()
        answer["result"] = tool(name, arguments)
        answer["seconds"] = time.monotonic() - started
    worker = threading.Thread(target=work)
    worker.start()
    slowest = 0.0
    while worker.is_alive():
        started = time.monotonic()
        code, _ = call('{"jsonrpc":"2.0","id":8,"method":"ping"}', 30)
        assert code == "200", f"ping during {name}: status {code}"
        slowest = max(slowest, time.monotonic() - started)
        time.sleep(0.05)
    worker.join()
    assert "result" in answer, f"{name} over every year: no answer"
    result = answer["result"]
    assert not result["isError"], f"{label}: {result['content'][0]['text']}"
    # Generous: a held program made pings wait as long as the whole call (tens of seconds).
    assert slowest < 10, f"a ping waited {slowest:.1f} s during {label}"
    print(f"{label} over every year: {answer['seconds']:.1f} s, slowest ping {slowest:.2f} s")
applied = result["structuredContent"]
assert applied["applied"] is True and applied["activities"] == 199 * 60 + 1, applied
# Answered once the last slice committed: every row is there when the answer comes.
db = sqlite3.connect(path, timeout=30)
rows = db.execute("SELECT COUNT(*) FROM assignment WHERE source = 'manual' AND project_id IS NULL").fetchone()[0]
db.close()
assert rows == 199 * 60 + 1, f"{rows} rows assigned"
summary = tool("get_summary", wide)["structuredContent"]
assert summary["active_minutes"] > 0, summary
count = tool("assign_time", every)
assert count["structuredContent"]["activities"] == 199 * 60 + 1, count["structuredContent"]

# Bodies: up to 1,000,000 bytes answered, a larger one 400 with the answer actually received.
for size, expected in ((1_000_000, "200"), (1_000_001, "400"), (1_016_385, "400"), (3_000_000, "400")):
    envelope = '{"jsonrpc":"2.0","id":9,"method":"ping","params":{"pad":"%s"}}'
    body = (envelope % ("x" * (size - len(envelope) + 2))).encode()
    assert len(body) == size, len(body)
    code, _ = call(body, 30)
    assert code == expected, f"a body of {size} bytes: status {code}, expected {expected}"
    print(f"a body of {size} bytes: {code}")

# A search text too long: refused in the tool's own words.
result = tool("search_activity", {"query": "a" * 60000, "days": 36500})
text = result["content"][0]["text"]
assert result["isError"] and "LIKE" not in text and "1000" in text, text
print("long search text:", text)
found = tool("search_activity", {"query": "notes", "days": 36500})["structuredContent"]
assert found["total_minutes"] > 0, found
PY

kill -0 "$pid" 2>/dev/null || fail "the program ended"
kill -TERM "$pid"
until_true 30 ended "$pid" || fail "SIGTERM did not end the program"
wait "$pid"
echo "endpoint OK"
