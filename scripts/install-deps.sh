#!/usr/bin/env bash
# Installs the Debian 12 packages Zentoro needs to build, run and test. Safe to run again.
# Packages are installed without their recommends, so every package the build or the tests look
# for is named here, including those another package only recommends.
set -euo pipefail
packages=(
  # Compiler, build system and the tools CMake looks for (ccache through find_program).
  g++ cmake ninja-build pkg-config ccache
  # Qt 6 modules of find_package(Qt6 ...). Qt6Charts needs Qt6OpenGL, which qt6-base-dev only
  # recommends (libqt6opengl6-dev); Qt6Gui needs OpenGL (libgl-dev).
  qt6-base-dev libqt6opengl6-dev qt6-serialport-dev qt6-charts-dev qt6-multimedia-dev libgl-dev
  # pkg_check_modules: libsodium, simpleini.
  libsodium-dev libsimpleini-dev
  # find_library(fbclient), find_path(firebird/Interface.h); the embedded engine the tests open
  # files with; the server and its tools for the server suites.
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-server
  # The report tests read their PDFs back with pdftotext and render text with these fonts.
  poppler-utils fonts-dejavu-core
  # scripts/format.sh
  clang-format-14
  # The window-fit check runs once more on an X server: xvfb-run (and its xauth); and with a font
  # made to Arial's metrics, which the windows ask for (Liberation Sans).
  xvfb xauth fonts-liberation2
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" = 0 ] || sudo="sudo"
# Through env: sudo does not pass the caller's environment on.
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
