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
. "$support/firefox_keys.sh"

# The newest of Firefox's rows began at or after the time `$1` the page now in
# front was asked for, and a tick carried it, or began it, at or after the time
# `$2` the page showed: the row the recorder keeps open for that page. A tick
# since then reads the page; a row of an earlier page began before the ask.
page_row() {
  nudge
  [ "$(sql "SELECT count(*) FROM (SELECT start, end FROM activity WHERE bundle_id = 'org.mozilla.firefox'
            ORDER BY start DESC, id DESC LIMIT 1) WHERE start >= $1 AND end >= $2")" -gt 0 ]
}
# The recorder keeps a row for the page asked for at the time `$2` and now in front.
recorded() {
  local shown
  shown="$(date +%s.%N)"
  check "$1 vue par l'enregistreur" until_true 60 page_row "$2" "$shown"
}

start_recording "$orvalie"
page accueil.html "Accueil Karvel"
page boite.html "Boite Aulne (1)" '<script>let n = 1; setInterval(() => { document.title = "Boite Aulne (" + ++n + ")"; }, 2500);</script>'
page coffre.html "Coffre Datte"
page plan.html "Plan Karvel"
page notes.html "Notes du chantier"
page devis.html "Devis Karvel en ligne"
# "localhost" is the excluded site; the server listens on 127.0.0.1 only.
serve 127.0.0.1 >"$work/port"
port="$(cat "$work/port")"
excluded="http://localhost:$port"
ordinary="http://127.0.0.1:$port"
start_firefox "$ordinary/accueil.html"

until_true 120 shows "Accueil Karvel" || true
until_true 60 new_row 0 || true
step "accueil"

# The counting title: twelve titles in about 30 s, the recorder seeing it all along.
go "$excluded/boite.html"
until_true 120 shows "Boite Aulne \\(12\\)" || true
step "compteur"
# Another page of the excluded site typed in that tab, left by Back once the
# recorder saw it, then another address typed a second later.
asked="$(date +%s.%N)"
go "$excluded/coffre.html"
until_true 60 shows "Coffre Datte" || true
recorded "la page du coffre" "$asked"
step "coffre"
sleep 1
xdotool key --clearmodifiers alt+Left >/dev/null 2>&1
until_true 60 shows "Boite Aulne" || true
step "retour"
sleep 1
asked="$(date +%s.%N)"
go "$ordinary/plan.html"
until_true 60 shows "Plan Karvel" || true
recorded "la page ordinaire suivante" "$asked"
step "plan"
# An ordinary page in front a few seconds, then another address.
asked="$(date +%s.%N)"
go "$ordinary/notes.html"
until_true 60 shows "Notes du chantier" || true
recorded "la page brève" "$asked"
step "notes"
sleep 2
asked="$(date +%s.%N)"
go "$ordinary/devis.html"
until_true 60 shows "Devis Karvel en ligne" || true
# Once its row has begun: the wait below covers the last page's wait too.
recorded "la dernière page" "$asked"
step "devis"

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
report
exit "$failed"
