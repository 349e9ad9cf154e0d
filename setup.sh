#!/usr/bin/env bash
# Installs every Debian package TwinSweep needs, then configures and builds
# it (Release) in build/. Run as root or with sudo available.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake g++ make pkg-config xdg-utils
  libsqlite3-dev tcl8.6-dev tk8.6-dev libssl-dev libcurl4-openssl-dev
  googletest libgtest-dev xvfb xauth x11-utils xdotool fonts-arphic-uming fonts-wqy-microhei fonts-symbola openssl)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"
