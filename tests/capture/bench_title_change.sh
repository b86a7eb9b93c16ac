#!/usr/bin/env bash
# What one title change of the window in front costs the whole program,
# Firefox's against a terminal's: the real program on a private X display
# (openbox), its CPU time (user and system, every thread) and the bytes it
# read (rchar) over a run of title changes, one every 6 s, less the same time
# with the same window in front and nothing changing. Firefox's window is a
# stand-in whose profile holds a 50-MB history (100 000 pages, 200 000
# visits) and records a visit of each title as its page shows, as Firefox
# does; the terminal's has a shell under it. Not a test.
# Usage: tests/capture/bench_title_change.sh [build folder] [changes (20)]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../../build}" && pwd)"
changes="${2:-20}"
if [ -z "${BENCH_INSIDE:-}" ]; then
  for tool in "$build/orvalie" "$build/tests/orvalie_test_window" "$build/tests/orvalie_fake_firefox_history"; do
    [ -x "$tool" ] || { echo "manque : $tool (tools/build.sh -DORVALIE_BUILD_TESTS=ON)"; exit 1; }
  done
  BENCH_INSIDE=1 X11_TEST_WM=openbox exec "$here/../platform/x11_backend.sh" "$0" "$build" "$changes"
fi
# $work, `pids` and their cleanup, the program's own home and settings, sql.
. "$here/../support/firefox_keys.sh"
start_recording "$build/orvalie"
app=$orvalie_pid
profile="$(firefox_profile "$HOME")"

# Firefox's files, then its window and the terminal's.
mkfifo "$work/visits"
"$build/tests/orvalie_fake_firefox_history" "$profile" <"$work/visits" >"$work/history.out" &
pids+=($!)
exec 3>"$work/visits"
ready() { grep -q "prêt" "$work/history.out"; }
until_true 300 ready || { echo "historique jamais prêt"; exit 1; }
echo "historique : $(du -m "$profile/places.sqlite" | cut -f1) Mo"
window() {
  "$build/tests/orvalie_test_window" "$1" "$2" >"$work/$3.id" &
  pids+=($!)
  until_true 60 test -s "$work/$3.id" || { echo "fenêtre $3 jamais affichée"; exit 1; }
}
window firefox-esr "Accueil — Mozilla Firefox" firefox
# Firefox holds its profile while it runs: the window's process, here.
ln -s "127.0.0.1:+${pids[-1]}" "$profile/lock"
bash -c 'sleep 100000 & exec "$0" xterm "marie@poste: ~" >"$1"' "$build/tests/orvalie_test_window" "$work/terminal.id" &
pids+=($!)
until_true 60 test -s "$work/terminal.id" || { echo "fenêtre terminal jamais affichée"; exit 1; }

# Someone at the keyboard all along: the pointer moves every 2 s, at rest as
# during the changes, so the recorder never counts the time as idle.
while sleep 2; do xdotool mousemove_relative -- 1 1 mousemove_relative -- -1 -1 >/dev/null 2>&1; done &
pids+=($!)

# CPU of every thread, ended ones too, in clock ticks; bytes read.
cpu() { awk '{print $14 + $15}' "/proc/$app/stat"; }
io() { awk '/^rchar:/ {print $2}' "/proc/$app/io"; }
hz="$(getconf CLK_TCK)"
# The row of the title `$1` exists (with its site for Firefox: its reads ended).
row_of() {
  local site=""
  [ "$2" = firefox ] && site="AND domain IS NOT NULL"
  [ "$(sql "SELECT count(*) FROM activity WHERE title = '$1' $site")" -gt 0 ] 2>/dev/null
}

measure() {
  local kind=$1 id title i c0 r0 rest_cpu rest_io run_cpu run_io start
  id="$(cat "$work/$kind.id")"
  xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
  if [ "$kind" = firefox ]; then title="Accueil — Mozilla Firefox"; else title="marie@poste: ~"; fi
  until_true 60 row_of "$title" terminal || { echo "$kind : pas de ligne"; exit 1; }
  sleep 12
  # At rest, as long as the run.
  c0="$(cpu)"; r0="$(io)"
  sleep $((changes * 6))
  rest_cpu=$(($(cpu) - c0)); rest_io=$(($(io) - r0))
  c0="$(cpu)"; r0="$(io)"
  for i in $(seq "$changes"); do
    start=$SECONDS
    if [ "$kind" = firefox ]; then
      title="Mon compte $i — Mozilla Firefox"
      echo "Mon compte $i" >&3
    else
      title="marie@poste: ~/chantier-$i"
    fi
    xprop -id "$id" -f _NET_WM_NAME 8u -set _NET_WM_NAME "$title"
    xprop -id "$id" -f WM_NAME 8u -set WM_NAME "$title"
    until_true 60 row_of "$title" "$kind" || echo "$kind : titre $i jamais enregistré"
    sleep $((6 - (SECONDS - start) > 0 ? 6 - (SECONDS - start) : 0))
  done
  run_cpu=$(($(cpu) - c0)); run_io=$(($(io) - r0))
  awk -v kind="$kind" -v n="$changes" -v hz="$hz" -v rc="$rest_cpu" -v ri="$rest_io" -v c="$run_cpu" -v r="$run_io" 'BEGIN {
    printf "%-8s %.1f ms de processeur et %.0f Kio lus par changement de titre (au repos : %.1f ms et %.0f Kio toutes les 6 s)\n",
      kind, (c - rc) * 1000 / hz / n, (r - ri) / 1024 / n, rc * 1000 / hz / n, ri / 1024 / n }'
}
measure terminal
measure firefox
measure terminal
measure firefox
