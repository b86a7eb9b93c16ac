# Sourced by the end-to-end test scripts (bash) that drive Firefox ESR by the
# keyboard while the program records: local sites, the program and Firefox
# started, what a person does, and what the test waits for. Everything goes in
# a temporary folder, $work, removed on exit with the processes of `pids`;
# each step goes to $work/steps.log, a failed check sets `failed`.

. "$(dirname "${BASH_SOURCE[0]}")/waits.sh"
. "$(dirname "${BASH_SOURCE[0]}")/firefox_profile.sh"
for tool in firefox-esr sqlite3 xdotool xclip; do
  command -v "$tool" >/dev/null || { echo "ÉCHEC  outil manquant : $tool (tools/deps.sh --tests)"; exit 1; }
done
work="$(mktemp -d)"
pids=()
cleanup() {
  stop_processes "${pids[@]}"
  rm -rf "$work"
}
trap cleanup EXIT

# Recording into $work, "localhost" an excluded site: the program's own home
# folder and settings, then the program (its id in `orvalie_pid`).
start_recording() {
  export HOME="$work/home"
  export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
  export ORVALIE_DB="$work/orvalie.sqlite"
  unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS
  mkdir -p "$XDG_CONFIG_HOME/Orvalie" "$work/site"
  local name
  for name in orvalie orvalie-dev; do
    printf '[General]\nenabledBrowsers=org.mozilla.firefox\nexcludedDomains=localhost\n' >"$XDG_CONFIG_HOME/Orvalie/$name.ini"
  done
  "$1" --no-window >"$work/orvalie.log" 2>&1 &
  pids+=($!)
  orvalie_pid=$!
}
# page FILE TITLE [MORE]: a page of the sites, its title also its text.
page() { printf '<!doctype html><html><head><meta charset="utf-8"><title>%s</title></head><body>%s%s</body></html>' "$2" "$2" "${3:-}" >"$work/site/$1"; }
# serve ADDRESS: the pages on a free port of that loopback address; prints
# the port. Run without a subshell: `serve 127.0.0.1 >"$work/port"`.
serve() {
  local port
  port="$(/usr/bin/python3 -c 'import socket, sys; s = socket.socket(); s.bind((sys.argv[1], 0)); print(s.getsockname()[1])' "$1")"
  /usr/bin/python3 -m http.server "$port" --bind "$1" --directory "$work/site" >>"$work/server.log" 2>&1 &
  pids+=($!)
  until_true 30 sh -c "/usr/bin/python3 -c 'import urllib.request; urllib.request.urlopen(\"http://$1:$port/\")' 2>/dev/null"
  echo "$port"
}
# Firefox ESR on a profile of its own, opening `$1`; its profile in `profile`.
start_firefox() {
  # No list of results under the address bar: Return, once the search for
  # the typed text has run for some time unfinished, would take the result
  # then shown, that of a part of the address.
  profile="$(firefox_profile "$HOME" 'user_pref("browser.urlbar.suggest.searches", false);' \
    'user_pref("browser.urlbar.autoFill", false);' 'user_pref("network.dns.disableIPv6", true);' \
    'user_pref("browser.urlbar.maxRichResults", 0);')"
  # In a locale the C library has: in one it lacks (the tests' French, not
  # installed), Firefox cannot write its window's name for xdotool to find.
  LC_ALL=C.UTF-8 firefox-esr --no-remote --profile "$profile" "$1" >"$work/firefox.log" 2>&1 &
  pids+=($!)
}

sql() { sqlite3 -cmd ".timeout 5000" "$ORVALIE_DB" "$1" 2>/dev/null || true; }

# The pointer moves while waiting: without input the user would turn idle.
nudge() {
  xdotool mousemove_relative -- 1 1 >/dev/null 2>&1 || true
  xdotool mousemove_relative -- -1 -1 >/dev/null 2>&1 || true
}
# A window whose title matches `$1` is in front.
shows() {
  nudge
  local id
  id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)" || return 1
  [ -n "$id" ] && xdotool windowactivate --sync "$id" >/dev/null 2>&1
}
# A row begun since the time `$1`: the recorder saw the page shown then.
new_row() { nudge; [ "$(sql "SELECT count(*) FROM activity WHERE bundle_id = 'org.mozilla.firefox' AND start >= $1")" -gt 0 ]; }
# What the X primary selection holds: Firefox puts there the text selected by
# keys in the address bar.
selected() { timeout 10 xclip -o -selection primary 2>/dev/null || true; }
# The address bar has the keys: Ctrl+L moves them there only once the page
# gave back the keys sent before, and what is typed earlier goes to the page.
# A space typed into the bar, all it holds then selected, shows alone in the
# selection; typed into the page, it does nothing there. The address typed
# after replaces what the bar holds.
bar_focused() {
  xdotool key --clearmodifiers space End shift+Home >/dev/null 2>&1
  [[ "$(selected)" =~ ^\ +$ ]]
}
# The bar holds the address `$1` and nothing else, all of it selected.
bar_holds() {
  xdotool key --clearmodifiers End shift+Home >/dev/null 2>&1
  [ "$(selected)" = "$1" ]
}
# Types an address in the address bar, once the bar has the keys, and goes
# there once the bar holds it; the address, selected, leaves the selection
# without spaces for the next.
go() {
  xdotool key --clearmodifiers ctrl+l >/dev/null 2>&1
  until_true 60 bar_focused || echo "$SECONDS s  barre d'adresse sans le clavier" >>"$work/steps.log"
  xdotool type --delay 20 "$1" >/dev/null 2>&1
  until_true 60 bar_holds "$1" || echo "$SECONDS s  barre d'adresse sans $1 : $(selected)" >>"$work/steps.log"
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
# Every row's wait for the session has ended (45 s at most after its page showed).
settled() { nudge; [ "$(sql "SELECT count(*) FROM activity WHERE bundle_id = 'org.mozilla.firefox' AND kind = 'app' AND title IS NULL")" = 0 ]; }
# On failure: the steps, the rows, the end of the program's log and the pages served.
report() {
  [ "$failed" != 0 ] || return 0
  echo "--- étapes"
  cat "$work/steps.log"
  echo "--- lignes enregistrées"
  sql "SELECT round(start - (SELECT min(start) FROM activity)) || ' +' || round(end - start) || ' s|' || kind || '|' || ifnull(title, '') || '|' || ifnull(domain, '') FROM activity ORDER BY start"
  echo "--- journal du programme"
  tail -n 30 "$work/orvalie.log" || true
  echo "--- pages servies"
  tail -n 20 "$work/server.log" || true
}
