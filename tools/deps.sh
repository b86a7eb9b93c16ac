#!/usr/bin/env bash
# Installs the Debian 12 packages the program needs to build and run, skipping those present.
# With --tests (tools/test.sh and CI), also what only the tests use: GoogleTest, the
# benchmark library, Xvfb and window managers, LibreOffice, poppler, Node.js and the
# Wayland compositors the capture tests run headless and the calendar service (Evolution
# Data Server) the calendar tests start (a user's desktop gets none of them).
# With --list, prints the packages instead of installing them.
set -euo pipefail
packages=(
  cmake ninja-build g++ ccache pkg-config
  # LLVM's linker: the many test programs link several times faster than with ld.
  lld
  locales libc-l10n
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  qt6-translations-l10n
  # Qt's Wayland platform plugin: without it a session with no Xwayland cannot show the program.
  qt6-wayland
  libgl-dev libsqlite3-dev libx11-dev libxss-dev libxcb1-dev libxcb-xinput-dev libicu-dev
  fonts-inter adwaita-icon-theme dbus
  qt6-pdf-dev zlib1g-dev unzip
  qtkeychain-qt6-dev libsodium-dev
  desktop-file-utils
  libwayland-dev wayland-protocols plasma-wayland-protocols
  libecal2.0-dev liblz4-dev
)
tests=false
list=false
for argument in "$@"; do
  case "$argument" in
  --tests) tests=true ;;
  --list) list=true ;;
  *) echo "deps.sh: unknown option $argument" >&2; exit 2 ;;
  esac
done
if $tests; then
  packages+=(
    sqlite3 libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xdotool matchbox-window-manager openbox x11-utils
    poppler-utils libxml2-utils libreoffice-calc-nogui python3 python3-gi
    curl nodejs tint2 imagemagick xclip
    # Memcheck: reads and writes of freed memory inside Qt, which no sanitizer build sees.
    valgrind
    sway kwin-wayland gnome-shell cage evolution-data-server
    # D-Bus autolaunch: the session bus a machine without one starts, tied to its display.
    dbus-x11
    # Real programs whose document, tab or folder the capture tests read.
    firefox-esr mousepad libreoffice-writer xfce4-terminal vim
  )
  # The end-to-end sync tests use npm; a Node.js build that carries its own npm needs no package.
  command -v npm >/dev/null || packages+=(npm)
fi
if $list; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi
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
