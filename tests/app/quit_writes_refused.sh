#!/usr/bin/env bash
# Quitting while the database refuses writes (as on a full disk): what the
# recorder holds waits in the file beside the database, and the next start
# writes it. Two runs of the program on a private Xvfb with openbox.
# Usage: quit_writes_refused.sh <orvalie> <work folder>
set -u
program=$1
work=$2
tools=""
. "$(dirname "$0")/desktop_session.sh"
held="$work/db-en-attente.jsonl"
db() { sqlite3 -cmd ".timeout 5000" "$ORVALIE_DB" "$@"; }
printf '[General]\nonboardingDone=true\n' >"$conf"

# 1. Recording, then every write of the activities refused.
"$program" >"$work/first.log" 2>&1 &
app=$!
pids+=("$app")
until_true 60 sh -c "[ \"\$(sqlite3 -readonly '$ORVALIE_DB' 'SELECT count(*) FROM activity' 2>/dev/null)\" -gt 0 ]" ||
  fail "rien n'est enregistré"
for event in INSERT UPDATE DELETE; do
  db "CREATE TRIGGER refuse_$event BEFORE $event ON activity BEGIN SELECT RAISE(ABORT, 'refus'); END"
done
refused_at=$(date +%s.%N)
sleep 12  # two ticks whose writes are refused
quit_at=$(date +%s.%N)
kill -TERM "$app"
until_true 30 ended "$app" || fail "toujours en cours après l'arrêt"
wait "$app"
stored=$(db "SELECT max(end) FROM activity")
awk -v e="$stored" -v r="$refused_at" 'BEGIN { exit !(e <= r + 0.5) }' || fail "une écriture est passée malgré le refus ($stored)"
[ -s "$held" ] || fail "rien n'a été gardé dans $held"

# 2. Writes accepted again: the next start writes what was held, then empties the file.
for event in INSERT UPDATE DELETE; do db "DROP TRIGGER refuse_$event"; done
"$program" >"$work/second.log" 2>&1 &
app=$!
pids+=("$app")
covered() { [ "$(sqlite3 -readonly "$ORVALIE_DB" "SELECT max(end) >= $quit_at - 0.5 FROM activity WHERE start < $quit_at" 2>/dev/null)" = 1 ]; }
until_true 60 covered ||
  fail "le temps jusqu'à l'arrêt ($quit_at) n'a pas été écrit : $(db 'SELECT id, start, end, app_name FROM activity ORDER BY id DESC LIMIT 3' | tr '\n' ' ')"
until_true 30 test ! -s "$held" || fail "$held n'a pas été vidé"
kill -TERM "$app"
until_true 30 ended "$app" || fail "toujours en cours après l'arrêt"
echo "quit with refused writes OK"
