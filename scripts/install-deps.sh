#!/usr/bin/env bash
# Installs the Debian packages the build, the app and the tests need.
# Runs apt-get update only when something is missing, so a second run is quick.
set -euo pipefail
packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libplist-dev libopencv-imgproc-dev libdeflate-dev libzip-dev
  googletest libgtest-dev libbenchmark-dev
  xvfb xauth x11-apps fonts-dejavu-core fonts-liberation2
  poppler-utils
  desktop-file-utils appstream dpkg-dev file
  libgeonames-dev libnetcdf-dev gmt-dcw gmt-gshhg-low
  qt6-multimedia-dev ffmpeg
  python3 python3-pyatspi at-spi2-core dbus dbus-bin xdotool
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
