#!/usr/bin/env bash
# End to end with real programs on a private X display, in a home folder of its
# own: a text editor (Mousepad) and LibreOffice Writer showing documents of the
# folder of a project's rule, whose time goes to that project; two windows of
# one terminal process (xfce4-terminal) in two folders, each row with its own
# folder, then vim in one of them editing a file of the rule's folder; Firefox
# ESR showing a page served on loopback, whose row gets the site from the
# session file Firefox writes. Each wait is generous (a loaded
# machine); a program missing fails the test.
# Usage: real_programs.sh <orvalie> <orvalie_classified_rows>; runs inside tests/platform/x11_backend.sh.
set -euo pipefail
orvalie="$1"
classified="$2"
support="$(cd "$(dirname "$0")/../support" && pwd)"
. "$support/waits.sh"
. "$support/firefox_profile.sh"
for tool in mousepad soffice xfce4-terminal vim firefox-esr dbus-daemon python3 sqlite3 xdotool; do
  command -v "$tool" >/dev/null || { echo "ÉCHEC  outil manquant : $tool (tools/deps.sh --tests)"; exit 1; }
done

work="$(mktemp -d)"
pids=()
bus_pid=""
cleanup() {
  stop_processes "${pids[@]}" $bus_pid
  rm -rf "$work"
}
trap cleanup EXIT

export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export ORVALIE_DB="$work/orvalie.sqlite"
export SHELL=/bin/bash
unset SESSION_MANAGER
karvel="$HOME/Clients/Karvel"
brenol="$HOME/Clients/Brenol"
mkdir -p "$karvel" "$brenol" "$XDG_CONFIG_HOME/Orvalie" "$XDG_DATA_HOME" "$work/site"
# The shell of a new Debian user: its .bashrc puts "user@host: folder" in the title.
cp /etc/skel/.bashrc "$HOME/.bashrc"
# Firefox's tab and the terminal's folder are read once allowed; under both
# names the program may run as (built or installed).
for name in orvalie orvalie-dev; do
  printf '[General]\nenabledBrowsers=org.mozilla.firefox\ncaptureTerminal=true\n' >"$XDG_CONFIG_HOME/Orvalie/$name.ini"
done

# One session bus: a second terminal window then joins the first one's process.
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus.address" 4>"$work/bus.pid"
bus_pid="$(cat "$work/bus.pid")"
export DBUS_SESSION_BUS_ADDRESS="$(cat "$work/bus.address")"

rows() { "$classified" "$ORVALIE_DB" 2>/dev/null || true; }
# has_row PATTERN: a recorded row matches the extended regular expression. The
# pointer moves while waiting: without input the user would turn idle, and
# idle time starts back at the last input, taking the rows after it.
has_row() {
  xdotool mousemove_relative -- 1 1 >/dev/null 2>&1 || true
  xdotool mousemove_relative -- -1 -1 >/dev/null 2>&1 || true
  rows | grep -Eq "$1"
}
front() {
  local id
  id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)" || return 1
  [ -n "$id" ] && xdotool windowactivate --sync "$id" >/dev/null 2>&1
}
failed=0
expect_row() {
  local what=$1 pattern=$2
  if until_true 120 has_row "$pattern"; then
    echo "OK     $what"
  else
    echo "ÉCHEC  $what"
    failed=1
  fi
}
start() {
  "$@" >>"$work/programs.log" 2>&1 &
  pids+=($!)
}

"$orvalie" --no-window >"$work/orvalie.log" 2>&1 &
pids+=($!)
orvalie_pid=$!

# The project and its folder rule, as the project editor writes them.
until_true 60 sh -c "sqlite3 -cmd '.timeout 5000' '$ORVALIE_DB' 'SELECT 1 FROM rule LIMIT 0' >/dev/null 2>&1"
folder_pattern="$(printf '%s/' "$karvel" | tr '[:upper:]' '[:lower:]')"
sqlite3 -cmd ".timeout 5000" "$ORVALIE_DB" \
  "INSERT INTO project (name) VALUES ('Karvel'); INSERT INTO rule (field, pattern, project_id, priority) VALUES ('path', '$folder_pattern', last_insert_rowid(), 0);"

# A text editor: the file is read and closed; the desktop's recent list names it.
printf 'Notes du chantier\n' >"$karvel/notes-chantier.txt"
start mousepad "$karvel/notes-chantier.txt"
until_true 90 front "notes-chantier.txt" || true
expect_row "éditeur de texte : document et projet" "\|[^|]*notes-chantier\.txt[^|]*\|$karvel/notes-chantier\.txt\|[^|]*\|Karvel$"

# LibreOffice Writer: the document is held open beside its lock file.
printf 'Devis Karvel\n' >"$work/devis-karvel.txt"
soffice --headless --convert-to odt --outdir "$karvel" "$work/devis-karvel.txt" >>"$work/programs.log" 2>&1
# No tip of the day over the document at its first start.
office_settings="$XDG_CONFIG_HOME/libreoffice/4/user/registrymodifications.xcu"
if [ -f "$office_settings" ]; then
  sed -i 's|</oor:items>|<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="ShowTipOfTheDay" oor:op="fuse"><value>false</value></prop></item>\n</oor:items>|' "$office_settings"
fi
start soffice --writer --norestore "$karvel/devis-karvel.odt"
until_true 120 front "devis-karvel.odt" || true
expect_row "LibreOffice Writer : document et projet" "\|devis-karvel\.odt[^|]*\|$karvel/devis-karvel\.odt\|[^|]*\|Karvel$"

# Two windows of one terminal process, in two folders.
# (The editor's title holds the same folder, after a slash: the shell's title
# is told by the "user@host: " before it.)
start xfce4-terminal --working-directory="$karvel"
until_true 90 front "@.*: ~/Clients/Karvel$" || true
xfce4-terminal --window --working-directory="$brenol" >>"$work/programs.log" 2>&1 || true
until_true 90 front "@.*: ~/Clients/Brenol$" || true
expect_row "terminal, deuxième fenêtre : son dossier" "\|[^|]*: ~/Clients/Brenol\|$brenol\|"
# A row shorter than a second is not kept: the second window stays in front a little.
sleep 2
until_true 30 front "@.*: ~/Clients/Karvel$" || true
expect_row "terminal, première fenêtre : son dossier" "\|[^|]*: ~/Clients/Karvel\|$karvel\|"
terminal_pids="$(xdotool search --onlyvisible --name '@.*: ~/Clients/(Karvel|Brenol)$' getwindowpid %@ 2>/dev/null | sort -u | wc -l)"
[ "$terminal_pids" = 1 ] || { echo "ÉCHEC  les deux fenêtres du terminal ne sont pas d'un seul processus ($terminal_pids)"; failed=1; }

# Debian's vim (no X11, so no title of its own) in the second terminal window, editing a file of
# another client's folder: the window keeps the shell's title, the swap file vim holds names the file.
printf 'Plan\n' >"$karvel/plan-vim.txt"
until_true 30 front "@.*: ~/Clients/Brenol$" || true
xdotool type --delay 30 "vim ~/Clients/Karvel/plan-vim.txt" >/dev/null 2>&1 || true
xdotool key Return >/dev/null 2>&1 || true
expect_row "vim dans le terminal : son fichier et son projet" "\|[^|]*: ~/Clients/Brenol\|$karvel/plan-vim\.txt\|[^|]*\|Karvel$"

# Firefox ESR, its own profile listed where Firefox lists it.
port="$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
printf '<!doctype html><html><head><meta charset="utf-8"><title>Devis Karvel en ligne</title></head><body>Devis</body></html>' >"$work/site/devis.html"
start /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/site"
profile="$(firefox_profile "$HOME")"
until_true 30 sh -c "/usr/bin/python3 -c 'import urllib.request; urllib.request.urlopen(\"http://127.0.0.1:$port/devis.html\")' 2>/dev/null"
start firefox-esr --no-remote --profile "$profile" "http://localhost:$port/devis.html"
until_true 120 front "Devis Karvel en ligne" || true
expect_row "Firefox : le site de l'onglet" "\|Devis Karvel en ligne[^|]*\|[^|]*\|localhost\|"

if ended "$orvalie_pid"; then
  echo "ÉCHEC  le programme s'est arrêté"
  failed=1
fi
if [ "$failed" != 0 ]; then
  echo "--- fenêtres"
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    echo "$(xdotool getwindowpid "$id" 2>/dev/null || echo '?') $(xdotool getwindowname "$id" 2>/dev/null)"
  done
  echo "--- lignes enregistrées"
  rows
  echo "--- journal du programme"
  tail -n 30 "$work/orvalie.log" || true
fi
exit "$failed"
