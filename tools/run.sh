#!/usr/bin/env bash
# Installs what the program needs, builds it (not its tests), installs it into ~/.local and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/deps.sh"
"$root/tools/build.sh" -DORVALIE_BUILD_TESTS=OFF
cmake --install "$root/build" >/dev/null
command -v update-desktop-database >/dev/null && update-desktop-database "$HOME/.local/share/applications" || true
# "orvalie:" links open the installed program.
command -v xdg-mime >/dev/null && xdg-mime default orvalie.desktop x-scheme-handler/orvalie || true
# GNOME: the install put Orvalie's extension in the user's folder; enable it.
# Under Wayland GNOME loads a new extension only at the next login.
uuid=orvalie-front-window@orvalie.app
if command -v gsettings >/dev/null && gsettings list-schemas 2>/dev/null | grep -qx org.gnome.shell; then
  enabled="$(gsettings get org.gnome.shell enabled-extensions)"
  case "$enabled" in
  *"'$uuid'"*) ;;
  "@as []" | "[]") gsettings set org.gnome.shell enabled-extensions "['$uuid']" ;;
  *) gsettings set org.gnome.shell enabled-extensions "${enabled%]}, '$uuid']" ;;
  esac
  if [ "${XDG_SESSION_TYPE:-}" = wayland ] && ! gdbus call --session --dest org.gnome.Shell \
    --object-path /app/orvalie/FrontWindow --method app.orvalie.FrontWindow.Front >/dev/null 2>&1; then
    echo "GNOME charge l'extension d'Orvalie à la prochaine ouverture de session : fermez la session et reconnectez-vous une fois."
  fi
fi
exec "$HOME/.local/bin/orvalie" "$@"
