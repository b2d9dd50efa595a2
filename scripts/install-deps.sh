#!/usr/bin/env bash
# Installs every Debian package that building, testing and running KORVALD needs.
# Only missing packages are installed; the package lists are refreshed once, and
# only when something is missing. Safe to run repeatedly.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache lld
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libsqlite3-dev
  libgl-dev libvulkan-dev
  libgtest-dev libbenchmark-dev
  coinor-libclp-dev coinor-libcbc-dev
  libqt6svg6 poppler-utils sqlite3
  postgresql postgresql-client
  clang-format clang-tidy
  fonts-dejavu-core qt6-translations-l10n
  libzint-dev zbar-tools dmtx-utils
  # spreadsheets: writing .xlsx, reading .xlsx (zip), checking exports in tests
  libxlsxwriter-dev libzip-dev python3-openpyxl xlsx2csv
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Instalando pacotes: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
