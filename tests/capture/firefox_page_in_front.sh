#!/usr/bin/env bash
# End to end with Firefox ESR on a private X display, driven by the keyboard as
# a person drives it: the page in front goes to another site while the
# window's title stays the same. "localhost" is an excluded site, 127.0.0.1
# and 127.0.0.2 ordinary ones; each shows a "Mon compte" and a "Connexion".
# From 127.0.0.1's "Mon compte" to the excluded site's, the row ends where the
# page changed, or where the files last showed it in front when they cannot
# tell when it changed, and a private one begins:
# - by an address typed (the visit in Firefox's history tells at once);
# - by a tab switch, Ctrl+PageUp, and back by Ctrl+Tab, then the tab closed
#   (Firefox's next session write tells; a tab switch alone is not written,
#   the page scrolled after it is);
# - by Back to the excluded page, then Forward.
# Then one tab goes from 127.0.0.1's "Connexion" to 127.0.0.2's and back, and
# each row takes the site of its page. No row ever takes the excluded site,
# and the private rows hold no title. Each wait is on a condition, generous
# for a loaded machine.
# Usage: firefox_page_in_front.sh <orvalie>; runs inside tests/platform/x11_backend.sh.
set -euo pipefail
orvalie="$1"
support="$(cd "$(dirname "$0")/../support" && pwd)"
. "$support/firefox_keys.sh"

script_start="$(date +%s.%N)"
start_recording "$orvalie"
page accueil.html "Accueil Karvel"
# Long enough to scroll.
page compte.html "Mon compte" '<div style="height: 4000px"></div>'
page connexion.html "Connexion"
# "localhost", the excluded site, is 127.0.0.1 too.
serve 127.0.0.1 >"$work/port"
delta="http://127.0.0.1:$(cat "$work/port")"
excluded="http://localhost:$(cat "$work/port")"
serve 127.0.0.2 >"$work/port"
epsilon="http://127.0.0.2:$(cat "$work/port")"
start_firefox "$delta/accueil.html"

# The rows begun since the time `$1` of kind `$2` and site `$3` (none: any).
begun() {
  nudge
  [ "$(sql "SELECT count(*) FROM activity WHERE bundle_id = 'org.mozilla.firefox' AND start >= $1 AND kind = '$2' AND ifnull(domain, '') = '$3'")" -gt 0 ]
}
# The row of "Mon compte" on 127.0.0.1 begun since `$1` has its site: the
# recorder follows its page from then on.
on_delta() { check "$2 : la ligne de 127.0.0.1" until_true 90 begun "$1" app 127.0.0.1; }
# A private row holds the time after `$1`: the recorder saw the excluded page.
# When only a session write tells the move, it is private from the last write
# that showed the page before in front, so it may have begun before `$1`.
private_after() {
  nudge
  [ "$(sql "SELECT count(*) FROM activity WHERE bundle_id = 'org.mozilla.firefox' AND kind = 'private' AND \"end\" > $1")" -gt 0 ]
}
on_excluded() { check "$2 : une ligne privée" until_true 90 private_after "$1"; }
# How long after the time `$1` the row of 127.0.0.1 in front then went on.
late() {
  sql "SELECT printf('%.1f', max(0, ifnull(max(\"end\"), $1) - $1)) FROM activity WHERE bundle_id = 'org.mozilla.firefox' AND kind = 'app' AND domain = '127.0.0.1' AND start < $1"
}
# The page stays in front over two ticks of the recorder: its row is no
# passing one (a row under a second is not kept).
held() { seen "$1"; seen "$1"; }
# Firefox wrote its session with the page titled `$1` at an address that
# starts with `$2` in front (at most 15 s after a change it saves).
front_is() { nudge; [[ "$(/usr/bin/python3 "$support/firefox_session.py" --front "$profile/sessionstore-backups/recovery.jsonlz4")" == "$1"$'\t'"$2"* ]]; }
front_written() { check "$3 : la session l'écrit devant" until_true 90 front_is "$1" "$2"; }
# The same for a tab switch, which Firefox does not write alone: the page in
# front is scrolled (End and Home in turn) until the write comes.
scrolled_until() {
  local end=$((SECONDS + 90)) key=End
  until front_is "$1" "$2"; do
    ((SECONDS < end)) || return 1
    xdotool key --clearmodifiers "$key" >/dev/null 2>&1
    if [ "$key" = End ]; then key=Home; else key=End; fi
    until_true 3 front_is "$1" "$2" && return 0
  done
  # A loop's status is its body's last: the write may come just after a wait.
  return 0
}
scrolled_written() { check "$3 : la session l'écrit devant" scrolled_until "$1" "$2"; }
# Firefox's rows since the time `$1`: start|kind|title|site.
rows() {
  sql "SELECT round(start - $1, 1) || '|' || kind || '|' || ifnull(title, '') || '|' || ifnull(domain, '') FROM activity WHERE bundle_id = 'org.mozilla.firefox' AND start >= $1 ORDER BY start"
}

until_true 120 shows "Accueil Karvel" || true
until_true 60 new_row 0 || true
held "l'accueil"
step "accueil"

# 1. An address typed.
from="$(date +%s.%N)"
go "$delta/compte.html"
until_true 60 shows "Mon compte" || true
on_delta "$from" "adresse tapée"
held "le compte de 127.0.0.1"
step "compte de 127.0.0.1"
go "$excluded/compte.html"
typed_at="$(date +%s.%N)"
on_excluded "$typed_at" "adresse tapée"
held "le compte du site exclu"
step "compte du site exclu"
typed_late="$(late "$typed_at")"

# 2. A tab switch. The excluded page stays in its tab; a new tab shows
# 127.0.0.1's "Mon compte"; Ctrl+PageUp goes back to the excluded one, Ctrl+Tab
# to 127.0.0.1's again.
xdotool key --clearmodifiers ctrl+t >/dev/null 2>&1
until_true 60 shows "^Mozilla Firefox$" || true
from="$(date +%s.%N)"
go "$delta/compte.html"
until_true 60 shows "Mon compte" || true
on_delta "$from" "onglet"
front_written "Mon compte" "$delta/" "onglet de 127.0.0.1"
held "l'onglet de 127.0.0.1"
step "onglet de 127.0.0.1"
# Key `$4` brings the tab of the site `$1` (delta or excluded) in front, a
# step named `$2`; `$3` waits for Firefox to write it, then the recorder
# follows. `at` holds when the key went.
switched() {
  local site=$1 name=$2 written=$3
  at="$(date +%s.%N)"
  xdotool key --clearmodifiers "$4" >/dev/null 2>&1
  if [ "$site" = excluded ]; then
    "$written" "Mon compte" "$excluded/" "$name"
    on_excluded "$at" "$name"
  else
    "$written" "Mon compte" "$delta/" "$name"
    on_delta "$at" "$name"
  fi
  held "$name"
  step "$name"
}
switched excluded "Ctrl+PageUp" scrolled_written ctrl+Prior
switch_late="$(late "$at")"
switched delta "Ctrl+Tab" scrolled_written ctrl+Tab
# The tab closed, the excluded page is in front again: that is written.
switched excluded "onglet fermé" front_written ctrl+w

# 3. Back and Forward, in the tab of the excluded page: 127.0.0.1's "Mon
# compte" typed, then Back to the excluded one, Forward to 127.0.0.1's.
from="$(date +%s.%N)"
go "$delta/compte.html"
on_delta "$from" "avant Retour"
held "le compte de 127.0.0.1 avant Retour"
back_at="$(date +%s.%N)"
xdotool key --clearmodifiers alt+Left >/dev/null 2>&1
on_excluded "$back_at" "Retour"
held "le compte du site exclu après Retour"
step "retour au site exclu"
back_late="$(late "$back_at")"
forward_at="$(date +%s.%N)"
xdotool key --clearmodifiers alt+Right >/dev/null 2>&1
on_delta "$forward_at" "Avancer"
held "le compte de 127.0.0.1 après Avancer"
step "avancer"

# 4. One tab between two sites' "Connexion", twice there and back.
alternate_from="$(date +%s.%N)"
sites=()
for site in "$delta" "$epsilon" "$delta" "$epsilon"; do
  since="$(date +%s.%N)"
  go "$site/connexion.html"
  until_true 60 shows "Connexion" || true
  host="${site#http://}"
  host="${host%:*}"
  check "Connexion de $host" until_true 90 begun "$since" app "$host"
  held "la connexion de $host"
  sites+=("$host")
  step "connexion de $host"
done
go "$delta/accueil.html"
until_true 60 shows "Accueil Karvel" || true
seen "la page d'accueil"
alternate_to="$(date +%s.%N)"

until_true 150 settled || true
check "chaque attente de la session finie" settled

connexion="$(sql "SELECT ifnull(domain, '') FROM activity WHERE bundle_id = 'org.mozilla.firefox' AND start >= $alternate_from AND start < $alternate_to AND title LIKE 'Connexion%' ORDER BY start" | paste -sd' ')"
echo "page exclue gardée comme 127.0.0.1 (s) : adresse tapée $typed_late ; changement d'onglet $switch_late ; Retour $back_late"
echo "lignes de Connexion : $connexion"
echo "lignes de Firefox (début relatif|type|titre|site) :"
rows "$script_start" | sed 's/^/  /'
check "les lignes de Connexion suivent la page" test "$connexion" = "${sites[*]}"
no_excluded_site() { [ "$(sql "SELECT count(*) FROM activity WHERE ifnull(domain, '') LIKE '%localhost%' OR (kind = 'private' AND title IS NOT NULL)")" = 0 ]; }
check "aucune ligne du site exclu, aucune ligne privée titrée" no_excluded_site
in_neither() { ! grep -a -q -s "$1" "$ORVALIE_DB" "$ORVALIE_DB-wal"; }
check "le site exclu dans ni la base ni son journal" in_neither "localhost"
# A visit reaches the history within a second or so.
within() { awk -v late="$1" -v bound="$2" 'BEGIN { exit !(late != "" && late <= bound) }'; }
check "le site exclu tapé : privé dès sa visite" within "$typed_late" 3
# Back and a tab switch: from the visit, else from the write before.
check "le site exclu par Retour : jamais gardé comme 127.0.0.1" within "$back_late" 3
check "le site exclu par changement d'onglet : jamais gardé comme 127.0.0.1" within "$switch_late" 0

if ended "$orvalie_pid"; then
  echo "ÉCHEC  le programme s'est arrêté"
  failed=1
fi
report
exit "$failed"
