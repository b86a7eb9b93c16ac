#!/usr/bin/env bash
# End to end with Firefox ESR on a private X display, driven by the keyboard as
# a person drives it: pages of several sites show one title ("Espace membre",
# "Mon compte"). The sites are 127.0.0.1, 127.0.0.2 and 127.0.0.3, and
# "localhost", an excluded one. Each row takes the site of the page it showed,
# never that of another tab or of an earlier page of its tab with the same
# title:
# - a page of 127.0.0.3 left by Back, 127.0.0.1's page of that title earlier
#   in the tab's history, another address typed a second later;
# - a new tab of 127.0.0.2 while a tab of 127.0.0.1 shows that title, kept in
#   front past Firefox's next write;
# - a page of the excluded site whose title a tab of 127.0.0.1, opened in the
#   background, shows: private, its title in neither the database nor its
#   journal.
# Each wait is on a condition, generous for a loaded machine.
# Usage: firefox_same_title.sh <orvalie>; runs inside tests/platform/x11_backend.sh.
set -euo pipefail
orvalie="$1"
support="$(cd "$(dirname "$0")/../support" && pwd)"
. "$support/firefox_keys.sh"

start_recording "$orvalie"
page accueil.html "Accueil Karvel"
page plan.html "Plan Karvel"
page devis.html "Devis Karvel en ligne"
page membre.html "Espace membre"
page compte.html "Mon compte"
# The link has the focus: Ctrl+Return opens its page in a tab behind.
page liens.html "Liens Karvel" "<p><a id=\"compte\" href=\"/compte.html\">compte</a></p><script>document.getElementById('compte').focus();</script>"
# Each address of the loopback network is a site of its own; "localhost",
# the excluded one, is 127.0.0.1 too.
serve 127.0.0.1 >"$work/port"
alpha="http://127.0.0.1:$(cat "$work/port")"
excluded="http://localhost:$(cat "$work/port")"
serve 127.0.0.2 >"$work/port"
gamma="http://127.0.0.2:$(cat "$work/port")"
serve 127.0.0.3 >"$work/port"
beta="http://127.0.0.3:$(cat "$work/port")"
start_firefox "$alpha/accueil.html"

# Firefox's session shows a tab titled `$1` at an address that starts with
# `$2`: Firefox wrote it (at most 15 s after the last write).
session="$profile/sessionstore-backups/recovery.jsonlz4"
holds() { nudge; [[ "$(/usr/bin/python3 "$support/firefox_session.py" "$session")" == *"$1"$'\t'"$2"* ]]; }
written() { check "$1 dans la session" until_true 90 holds "$1" "$2"; }
# The rows begun between the times `$1` and `$2` whose title starts with `$3`:
# kind|title|site, one a line.
rows_between() {
  sql "SELECT kind || '|' || ifnull(title, '') || '|' || ifnull(domain, '') FROM activity WHERE bundle_id = 'org.mozilla.firefox' AND start >= $1 AND start < $2 AND ifnull(title, '') LIKE '$3%' ORDER BY start"
}
# Every line of `$1` matches `$2`, and there is one at least.
all_match() { [ -n "$1" ] && ! grep -Evq "$2" <<<"$1"; }

until_true 120 shows "Accueil Karvel" || true
until_true 60 new_row 0 || true
step "accueil"

# 1. Back. The tab shows 127.0.0.1's "Espace membre", then another page, and
# Firefox writes it; seconds after the write, 127.0.0.3's "Espace membre" is
# typed, left by Back once the recorder saw it, and another address typed a
# second later drops it from the tab's history before Firefox's next write.
go "$alpha/membre.html"
until_true 60 shows "Espace membre" || true
seen "la page membre du premier site"
go "$alpha/plan.html"
until_true 60 shows "Plan Karvel" || true
written "Plan Karvel" "$alpha/"
seen "la page suivante du premier site"
back_from="$(date +%s.%N)"
go "$beta/membre.html"
until_true 60 shows "Espace membre" || true
seen "la page membre du troisième site"
step "membre du troisième site"
back_at="$(date +%s.%N)"
xdotool key --clearmodifiers alt+Left >/dev/null 2>&1
until_true 60 shows "Plan Karvel" || true
step "retour"
sleep 1
go "$alpha/devis.html"
until_true 60 shows "Devis Karvel en ligne" || true
seen "la page tapée après le retour"
step "devis"

# 2. A new tab. A second tab shows 127.0.0.1's "Espace membre" and Firefox
# writes it; a third tab, seen empty by the recorder (its window titled
# "Mozilla Firefox" alone), loads 127.0.0.2's page of that title and stays in
# front past Firefox's next write.
xdotool key --clearmodifiers ctrl+t >/dev/null 2>&1
until_true 60 shows "^Mozilla Firefox$" || true
go "$alpha/membre.html"
until_true 60 shows "Espace membre" || true
seen "l'onglet membre du premier site"
written "Espace membre" "$alpha/"
xdotool key --clearmodifiers ctrl+t >/dev/null 2>&1
until_true 60 shows "^Mozilla Firefox$" || true
seen "le nouvel onglet vide"
new_tab_from="$(date +%s.%N)"
go "$gamma/membre.html"
until_true 60 shows "Espace membre" || true
seen "la page membre du deuxième site"
step "membre du deuxième site"
written "Espace membre" "$gamma/"
new_tab_to="$(date +%s.%N)"

# 3. The excluded site. A page of links opens 127.0.0.1's "Mon compte" in a tab
# behind, never in front, and Firefox writes it; then the excluded site's
# page of that title is typed and stays in front past Firefox's next write.
go "$alpha/liens.html"
until_true 60 shows "Liens Karvel" || true
seen "la page de liens"
xdotool key --clearmodifiers ctrl+Return >/dev/null 2>&1
written "Mon compte" "$alpha/"
step "liens"
excluded_from="$(date +%s.%N)"
# The rows of the excluded site's page, as stored at each half-second.
while :; do
  rows_between "$excluded_from" 1e12 "" | tr '\n' ' '
  echo
  sleep 0.5
done >"$work/excluded.log" 2>/dev/null &
pids+=($!)
polls=$!
go "$excluded/compte.html"
until_true 60 shows "Mon compte" || true
seen "la page du site exclu"
step "compte du site exclu"
written "Mon compte" "$excluded/"
excluded_to="$(date +%s.%N)"
stop_processes "$polls"
go "$alpha/accueil.html"
until_true 60 shows "Accueil Karvel" || true
seen "la page d'accueil"
step "accueil"

until_true 150 settled || true
check "chaque attente de la session finie" settled

back_rows="$(rows_between "$back_from" "$back_at" "Espace membre")"
new_tab_rows="$(rows_between "$new_tab_from" "$new_tab_to" "Espace membre")"
excluded_rows="$(rows_between "$excluded_from" "$excluded_to" "")"
echo "page quittée par Retour : ${back_rows//$'\n'/ ; }"
echo "nouvel onglet : ${new_tab_rows//$'\n'/ ; }"
echo "page du site exclu : ${excluded_rows//$'\n'/ ; }"
echo "ses lignes à chaque demi-seconde (relevés : lignes) :"
sort "$work/excluded.log" | uniq -c | sed 's/^/  /'
check "la page quittée par Retour : son titre et son site" all_match "$back_rows" '^app\|Espace membre[^|]*\|127\.0\.0\.3$'
check "le nouvel onglet : son titre et son site" all_match "$new_tab_rows" '^app\|Espace membre[^|]*\|127\.0\.0\.2$'
check "la page du site exclu : privée" all_match "$excluded_rows" '^private\|\|$'
in_neither() { ! grep -a -q -s "$1" "$ORVALIE_DB" "$ORVALIE_DB-wal"; }
check "le titre de la page du site exclu dans ni la base ni son journal" in_neither "Mon compte"

if ended "$orvalie_pid"; then
  echo "ÉCHEC  le programme s'est arrêté"
  failed=1
fi
report
exit "$failed"
