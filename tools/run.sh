#!/usr/bin/env bash
# Installs what is missing, builds, installs into ~/.local and starts Orvalie.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/deps.sh"
"$root/tools/build.sh"
cmake --install "$root/build" >/dev/null
command -v update-desktop-database >/dev/null && update-desktop-database "$HOME/.local/share/applications" || true
# "orvalie:" links open the installed program.
command -v xdg-mime >/dev/null && xdg-mime default orvalie.desktop x-scheme-handler/orvalie || true
exec "$HOME/.local/bin/orvalie" "$@"
