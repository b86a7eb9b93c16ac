#!/usr/bin/env bash
# One recorder per database, on a private Xvfb with a window manager:
#   1. a first copy stopped with SIGSTOP: a second launch gives up, says why,
#      and writes nothing to the database;
#   2. twenty pairs of simultaneous launches leave exactly one copy each time.
# Usage: app_single.sh <orvalie> <work folder>
set -u
program=$1
work=$2
tools=""
. "$(dirname "$0")/desktop_session.sh"
printf '[General]\nonboardingDone=true\n' >"$conf"

snapshot() { sqlite3 -readonly "$ORVALIE_DB" 'SELECT count(*), max(id), max(end) FROM activity' 2>/dev/null; }

# 1. The first copy records its main window, then stops answering. It runs in a
# session of its own: a stopped process in an orphaned process group (the
# script's, when whatever started the script has gone) gets SIGHUP from the
# kernel as soon as a process of that group ends, and a first copy killed that
# way would rightly be replaced.
setsid "$program" >"$work/first.log" 2>&1 &
first=$!
pids+=("$first")
has_rows() { [ "$(activity_count)" -gt 0 ]; }
until_true 60 has_rows ||
  fail "la première copie n'enregistre rien"
kill -STOP "$first"
before=$(snapshot)
timeout 60 "$program" --no-window >"$work/second.log" 2>&1
status=$?
alive "$first" || fail "la première copie a disparu pendant l'essai : la seconde ne pouvait que la remplacer"
[ "$status" -ne 124 ] || fail "la seconde copie tourne à côté de la première"
[ "$status" -eq 1 ] || fail "la seconde copie a fini avec le statut $status au lieu de 1"
grep -q "ne répond pas" "$work/second.log" || fail "la seconde copie ne dit pas pourquoi elle s'arrête"
! grep -q "Base ouverte" "$work/second.log" || fail "la seconde copie a ouvert la base"
[ "$(snapshot)" = "$before" ] || fail "la base a changé pendant que la première copie était arrêtée"
kill -CONT "$first"
alive "$first" || fail "la première copie a disparu"
kill -TERM "$first"
until_true 30 ended "$first" || fail "la première copie ne s'arrête pas"
wait "$first"
echo "copie arrêtée : OK"

# 2. Simultaneous launches: one copy hands over to the other, every time.
for round in $(seq 20); do
  "$program" --no-window >"$work/a.log" 2>&1 &
  a=$!
  "$program" --no-window >"$work/b.log" 2>&1 &
  b=$!
  pids+=("$a" "$b")
  until_true 60 sh -c "! kill -0 $a 2>/dev/null || ! kill -0 $b 2>/dev/null" || fail "tour $round : deux copies tournent"
  if ended "$a"; then gone=$a; kept=$b; else gone=$b; kept=$a; fi
  wait "$gone"
  status=$?
  [ "$status" -eq 0 ] || fail "tour $round : la copie qui passe la main a fini avec le statut $status"
  # The hand-over is taken by a copy that stays.
  sleep 0.3
  alive "$kept" || fail "tour $round : plus aucune copie ne tourne"
  kill -TERM "$kept"
  until_true 30 ended "$kept" || fail "tour $round : la copie restante ne s'arrête pas"
  wait "$kept"
done
echo "lancements simultanés : OK"
