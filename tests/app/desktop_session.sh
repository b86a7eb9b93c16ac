# Sourced by the desktop tests (bash): a private Xvfb with openbox, the
# program's user folders inside $work, and the helpers they share. Needs $work
# and the list of tools in $tools; exits 77 (skipped) when one is missing.
# $desktop_screen sets the screen's size (1280x800 unless set), $desktop_panel
# adds a panel (tint2, say).
for tool in Xvfb openbox xprop sqlite3 $tools; do
  command -v "$tool" >/dev/null || { echo "outil manquant : $tool (voir tools/deps.sh)"; exit 77; }
done
support="$(cd "$(dirname "${BASH_SOURCE[0]}")/../support" && pwd)"
. "$support/waits.sh"
. "$support/x_session.sh"

pids=()
cleanup() { stop_processes "${pids[@]}" "${x_pids[@]}"; }
trap cleanup EXIT
fail() {
  echo "ÉCHEC : $*"
  for log in "$work"/*.log "$work"/x/*.log; do [ -f "$log" ] && { echo "--- $log"; tail -n 30 "$log"; }; done
  exit 1
}
alive() { kill -0 "$1" 2>/dev/null; }
# shoot NAME: a screenshot of the whole screen in $work, where ImageMagick is there.
shoot() { command -v import >/dev/null 2>&1 && import -window root "$work/$1"; }
# role_of WINDOW: the role the program gave it (WM_WINDOW_ROLE: main, first-run...).
role_of() { xprop -id "$1" WM_WINDOW_ROLE 2>/dev/null | sed -n 's/^WM_WINDOW_ROLE(STRING) = "\(.*\)"$/\1/p'; }
activity_count() { sqlite3 -readonly "$ORVALIE_DB" 'SELECT count(*) FROM activity' 2>/dev/null || echo 0; }

rm -rf "$work"
mkdir -p "$work/runtime" "$work/config/Orvalie" "$work/data" "$work/cache"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" ORVALIE_DB="$work/db.sqlite"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="orvalie.*.info=true" XDG_SESSION_TYPE=x11
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
# The build tree's program runs under the development identity.
conf="$work/config/Orvalie/orvalie-dev.ini"

X_SCREEN="${desktop_screen:-1280x800}x24" X_PANEL="${desktop_panel:-}" start_x_session openbox "$work/x" ||
  fail "pas de session X"
