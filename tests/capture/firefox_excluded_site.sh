#!/usr/bin/env bash
# End to end with Firefox ESR on a private X display, driven by the keyboard as
# a person drives it, "localhost" an excluded site and 127.0.0.1 an ordinary
# one: a page of the excluded site whose title counts up every 2.5 s (a
# webmail's unread counter), a page of it left by Back with another address
# typed a second later, then an ordinary page in front for a few seconds. No
# title of the excluded site reaches the database or its journal, not even
# after the wait for Firefox's session file; the ordinary page keeps its title
# and its site. Each wait is on a condition, generous for a loaded machine.
# Usage: firefox_excluded_site.sh <orvalie>; runs inside tests/platform/x11_backend.sh.
set -euo pipefail
orvalie="$1"
support="$(cd "$(dirname "$0")/../support" && pwd)"
. "$support/waits.sh"
. "$support/firefox_profile.sh"
for tool in firefox-esr sqlite3 xdotool; do
  command -v "$tool" >/dev/null || { echo "ÉCHEC  outil manquant : $tool (tools/deps.sh --tests)"; exit 1; }
done

work="$(mktemp -d)"
pids=()
cleanup() {
  stop_processes "${pids[@]}"
  rm -rf "$work"
}
trap cleanup EXIT

export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export ORVALIE_DB="$work/orvalie.sqlite"
unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS
mkdir -p "$XDG_CONFIG_HOME/Orvalie" "$work/site"
for name in orvalie orvalie-dev; do
  printf '[General]\nenabledBrowsers=org.mozilla.firefox\nexcludedDomains=localhost\n' >"$XDG_CONFIG_HOME/Orvalie/$name.ini"
done

page() { printf '<!doctype html><html><head><meta charset="utf-8"><title>%s</title></head><body>%s%s</body></html>' "$2" "$2" "${3:-}" >"$work/site/$1"; }
page accueil.html "Accueil Karvel"
page boite.html "Boite Aulne (1)" '<script>let n = 1; setInterval(() => { document.title = "Boite Aulne (" + ++n + ")"; }, 2500);</script>'
page coffre.html "Coffre Datte"
page plan.html "Plan Karvel"
page notes.html "Notes du chantier"
page devis.html "Devis Karvel en ligne"
port="$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
/usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/site" >"$work/server.log" 2>&1 &
pids+=($!)
excluded="http://localhost:$port"
ordinary="http://127.0.0.1:$port"

sql() { sqlite3 -cmd ".timeout 5000" "$ORVALIE_DB" "$1" 2>/dev/null || true; }
"$orvalie" --no-window >"$work/orvalie.log" 2>&1 &
pids+=($!)
orvalie_pid=$!

# "localhost" is the excluded site; the server listens on 127.0.0.1 only.
profile="$(firefox_profile "$HOME" 'user_pref("browser.urlbar.suggest.searches", false);' \
  'user_pref("browser.urlbar.autoFill", false);' 'user_pref("network.dns.disableIPv6", true);')"
until_true 30 sh -c "/usr/bin/python3 -c 'import urllib.request; urllib.request.urlopen(\"$ordinary/accueil.html\")' 2>/dev/null"
# In a locale the C library has: in one it lacks (the tests' French, not
# installed), Firefox cannot write its window's name for xdotool to find.
LC_ALL=C.UTF-8 firefox-esr --no-remote --profile "$profile" "$ordinary/accueil.html" >"$work/firefox.log" 2>&1 &
pids+=($!)

# The pointer moves while waiting: without input the user would turn idle.
nudge() {
  xdotool mousemove_relative -- 1 1 >/dev/null 2>&1 || true
  xdotool mousemove_relative -- -1 -1 >/dev/null 2>&1 || true
}
shows() {
  nudge
  local id
  id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)" || return 1
  [ -n "$id" ] && xdotool windowactivate --sync "$id" >/dev/null 2>&1
}
# A row begun since the time `$1`: the recorder saw the page shown then.
new_row() { nudge; [ "$(sql "SELECT count(*) FROM activity WHERE bundle_id = 'org.mozilla.firefox' AND start >= $1")" -gt 0 ]; }
go() {
  xdotool key --clearmodifiers ctrl+l >/dev/null 2>&1
  sleep 0.3
  xdotool type --delay 20 "$1" >/dev/null 2>&1
  xdotool key --clearmodifiers Return >/dev/null 2>&1
}
# A tick since the time `$1`: each tick writes the open row's end, or begins a
# row, at its own time.
ticked() { nudge; [ "$(sql "SELECT count(*) FROM activity WHERE bundle_id = 'org.mozilla.firefox' AND end >= $1")" -gt 0 ]; }
# The recorder saw the page now in front: it ticked since the page showed. Its
# row may have begun before the script saw the page, at a tick in between.
seen() {
  local since
  since="$(date +%s.%N)"
  check "$1 vue par l'enregistreur" until_true 60 ticked "$since"
}
# What the window showed at each step, for a failure's report.
step() { echo "$SECONDS s  $1 : $(xdotool getactivewindow getwindowname 2>/dev/null)" >>"$work/steps.log"; }
failed=0
check() {
  if "${@:2}"; then echo "OK     $1"; else echo "ÉCHEC  $1"; failed=1; fi
}

until_true 120 shows "Accueil Karvel" || true
until_true 60 new_row 0 || true
step "accueil"

# The counting title: twelve titles in about 30 s, the recorder seeing it all along.
go "$excluded/boite.html"
until_true 120 shows "Boite Aulne \\(12\\)" || true
step "compteur"
# Another page of the excluded site typed in that tab, left by Back once the
# recorder saw it, then another address typed a second later.
go "$excluded/coffre.html"
until_true 60 shows "Coffre Datte" || true
seen "la page du coffre"
step "coffre"
sleep 1
xdotool key --clearmodifiers alt+Left >/dev/null 2>&1
until_true 60 shows "Boite Aulne" || true
step "retour"
sleep 1
go "$ordinary/plan.html"
until_true 60 shows "Plan Karvel" || true
seen "la page ordinaire suivante"
step "plan"
# An ordinary page in front a few seconds, then another address.
go "$ordinary/notes.html"
until_true 60 shows "Notes du chantier" || true
seen "la page brève"
step "notes"
sleep 2
go "$ordinary/devis.html"
until_true 60 shows "Devis Karvel en ligne" || true
step "devis"

# Every row's wait for the session ends (45 s at most after its page showed).
settled() { nudge; [ "$(sql "SELECT count(*) FROM activity WHERE bundle_id = 'org.mozilla.firefox' AND kind = 'app' AND title IS NULL")" = 0 ]; }
until_true 150 settled || true
check "chaque attente de la session finie" settled

rows="$(sql "SELECT kind || '|' || ifnull(title, '') || '|' || ifnull(domain, '') FROM activity WHERE bundle_id = 'org.mozilla.firefox' ORDER BY start")"
private="$(grep -c '^private||$' <<<"$rows" || true)"
stored_titles() { cat "$ORVALIE_DB" "$ORVALIE_DB-wal" 2>/dev/null | grep -a -o "$1" | sort -u | wc -l; }
echo "titres du compteur enregistrés : $(stored_titles 'Boite Aulne ([0-9]*)') ; « Coffre Datte » : $(stored_titles 'Coffre Datte') ; lignes privées : $private"
in_neither() { ! grep -a -q -s "$1" "$ORVALIE_DB" "$ORVALIE_DB-wal"; }
check "le titre qui compte dans ni la base ni son journal" in_neither "Boite Aulne"
check "la page quittée par Retour dans ni la base ni son journal" in_neither "Coffre Datte"
check "des lignes privées pour le site exclu" test "$private" -gt 0
has() { grep -Eq "$1" <<<"$rows"; }
check "la page ordinaire brève : son titre et son site" has "^app\|Notes du chantier[^|]*\|127\.0\.0\.1$"
check "la page ordinaire suivante : son titre et son site" has "^app\|Plan Karvel[^|]*\|127\.0\.0\.1$"

if ended "$orvalie_pid"; then
  echo "ÉCHEC  le programme s'est arrêté"
  failed=1
fi
if [ "$failed" != 0 ]; then
  echo "--- étapes"
  cat "$work/steps.log"
  echo "--- lignes enregistrées"
  sql "SELECT round(start - (SELECT min(start) FROM activity)) || ' +' || round(end - start) || ' s|' || kind || '|' || ifnull(title, '') || '|' || ifnull(domain, '') FROM activity ORDER BY start"
  echo "--- journal du programme"
  tail -n 30 "$work/orvalie.log" || true
fi
exit "$failed"
