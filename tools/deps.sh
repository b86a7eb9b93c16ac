#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, skipping those present.
# With --tests, also the Wayland compositors the capture tests run headless
# (tools/test.sh and CI pass it; tools/run.sh does not, so a user's desktop
# gets no other compositor).
set -euo pipefail
packages=(
  cmake ninja-build g++ ccache pkg-config
  locales libc-l10n
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  qt6-translations-l10n
  libgl-dev libsqlite3-dev sqlite3 libx11-dev libxss-dev libxcb1-dev libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-inter adwaita-icon-theme
  xvfb xdotool matchbox-window-manager openbox x11-utils dbus
  qt6-pdf-dev zlib1g-dev unzip poppler-utils libxml2-utils libreoffice-calc-nogui python3
  qtkeychain-qt6-dev curl libsodium-dev nodejs
  tint2 imagemagick desktop-file-utils xclip
  libwayland-dev wayland-protocols plasma-wayland-protocols liblz4-dev
)
if [ "${1:-}" = --tests ]; then
  # Real programs whose document, tab or folder the capture tests read.
  packages+=(sway kwin-wayland gnome-shell firefox-esr mousepad libreoffice-writer xfce4-terminal)
fi
# The end-to-end sync tests use npm; a Node.js build that carries its own npm needs no package.
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "Installation : ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
