#!/usr/bin/env bash
# The program killed with SIGKILL at several moments while it records: after
# each kill the file is sound, nothing stored before the kill is missing, the
# rows of the run follow each other without a gap (but for a row shorter than a
# second, which a close removes), and the next start leaves no row shorter than
# a second behind.
# Usage: kill_while_recording.sh <orvalie executable>; runs inside tests/platform/x11_backend.sh.
set -uo pipefail
orvalie="$1"
work="$(mktemp -d)"
app_pid=""
windows=()
cleanup() {
  [ -n "$app_pid" ] && kill -9 "$app_pid" 2>/dev/null
  for w in "${windows[@]}"; do kill "$w" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

export ORVALIE_DB="$work/orvalie.sqlite"
export XDG_CONFIG_HOME="$work/config"
export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 0700 "$XDG_RUNTIME_DIR"

fail=0
q() { sqlite3 -cmd ".timeout 5000" "$ORVALIE_DB" "$1" 2>/dev/null; }
now() { date +%s.%N; }
# Polls up to $1 seconds (generous: the machine may be loaded) for a query to print 1.
wait_for() {
  local limit="$1" query="$2" i
  for ((i = 0; i < limit * 10; i++)); do
    [ -s "$ORVALIE_DB" ] && [ "$(q "$query")" = "1" ] && return 0
    kill -0 "$app_pid" 2>/dev/null || { echo "ÉCHEC  le programme s'est arrêté"; return 1; }
    sleep 0.1
  done
  echo "ÉCHEC  attente trop longue : $query"
  return 1
}
check() { # label, expected, actual
  if [ "$2" = "$3" ]; then echo "OK     $1"; else echo "ÉCHEC  $1 : attendu [$2], obtenu [$3]"; fail=1; fi
}

for title in "Fenetre Alpha" "Fenetre Beta"; do
  xmessage -title "$title" "$title" &
  windows+=($!)
done
activate() { timeout 20 xdotool search --sync --name "$1" windowactivate --sync >/dev/null 2>&1 || true; }
activate "Fenetre Alpha"

# The file exists from the start, so that every query below has its tables.
"$orvalie" --migrate >/dev/null

# The moments: before the first row, just after it (before any tick), after a
# tick, just after a window switch, after several ticks.
moments=(starting first-row one-tick switched ticks)
for moment in "${moments[@]}"; do
  launched="$(now)"
  "$orvalie" --no-window >"$work/out.log" 2>&1 &
  app_pid=$!
  run_rows="start >= $launched AND kind = 'app'"
  case "$moment" in
    starting)
      sleep 0.3 ;;
    first-row)
      wait_for 60 "SELECT COUNT(*) > 0 FROM activity WHERE $run_rows" || fail=1 ;;
    one-tick)
      wait_for 60 "SELECT COUNT(*) > 0 FROM activity WHERE $run_rows AND end > start" || fail=1 ;;
    switched)
      wait_for 60 "SELECT COUNT(*) > 0 FROM activity WHERE $run_rows" || fail=1
      activate "Fenetre Beta"
      wait_for 60 "SELECT COUNT(*) > 0 FROM activity WHERE $run_rows AND title = 'Fenetre Beta'" || fail=1
      activate "Fenetre Alpha" ;;
    ticks)
      wait_for 60 "SELECT COUNT(*) > 0 FROM activity WHERE $run_rows AND end - start >= 10" || fail=1 ;;
  esac
  # What was stored just before the kill must still be there after it.
  stored_end="$(q "SELECT COALESCE(MAX(end), 0) FROM activity WHERE $run_rows")"
  kill -9 "$app_pid"
  wait "$app_pid" 2>/dev/null
  app_pid=""

  check "$moment : intégrité" "ok" "$(q "PRAGMA integrity_check")"
  check "$moment : rien de perdu avant l'arrêt" "1" "$(q "SELECT COALESCE(MAX(end), 0) >= ${stored_end:-0} FROM activity WHERE $run_rows")"
  gaps="$(q "SELECT COUNT(*) FROM (SELECT start, LAG(end) OVER (ORDER BY start) AS previous FROM activity WHERE $run_rows)
             WHERE previous IS NOT NULL AND ABS(start - previous) >= 1")"
  check "$moment : pas de trou entre les lignes" "0" "$gaps"

  # The next start tidies what the killed run left open.
  next="$(now)"
  "$orvalie" --no-window >"$work/out.log" 2>&1 &
  app_pid=$!
  wait_for 60 "SELECT COUNT(*) > 0 FROM activity WHERE start >= $next" || fail=1
  check "$moment : aucune ligne de moins d'une seconde" "0" "$(q "SELECT COUNT(*) FROM activity WHERE start < $next AND end - start < 1")"
  kill -9 "$app_pid"
  wait "$app_pid" 2>/dev/null
  app_pid=""
done

if [ "$fail" != 0 ]; then
  q "SELECT id, start, end, end - start, title FROM activity ORDER BY start"
  cat "$work/out.log"
fi
exit "$fail"
