#!/usr/bin/env bash
# Installs every Debian package that building, testing and running zevrinPad3 needs.
# Only missing packages are installed; nothing is asked.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-translations-l10n qt6-l10n-tools
  libpcre2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang
  fonts-dejavu-core breeze-icon-theme
  xvfb xauth
  xdg-utils
  desktop-file-utils appstream
)

# The editor component is built from Debian's own source package with our
# patch (scripts/qscintilla/): the tools that unpack and patch it, and the
# German texts of the component.
PACKAGES+=(dpkg-dev patch libqscintilla2-qt6-l10n)

# clang's libFuzzer and sanitizer runtimes, for scripts/fuzz.sh and scripts/sanitize.sh.
PACKAGES+=(libclang-rt-14-dev)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The editor component's source, prepared once and kept (scripts/qscintilla/).
bash "$(dirname "${BASH_SOURCE[0]}")/qscintilla/fetch_source.sh"
