#!/usr/bin/env bash
# Installs every Debian package TwinSweep needs, then configures and builds
# it (Release): the Linux build in build/, and the Windows build (mingw-w64,
# run under Wine by the tests) in build-win64/app with its libraries
# cross-built once by win64/setup_deps.sh. Run as root or with sudo available.
# TS_LINUX_ONLY=1 skips the Windows build.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake g++ make pkg-config xdg-utils
  libsqlite3-dev tcl8.6-dev tk8.6-dev libssl-dev libcurl4-openssl-dev
  googletest libgtest-dev xvfb xauth x11-utils xdotool fonts-arphic-uming fonts-wqy-microhei fonts-symbola openssl)

source tools/install_packages.sh
install_missing_packages "${PACKAGES[@]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

jobs=${JOBS:-$(nproc)}
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"

if [ -z "${TS_LINUX_ONLY:-}" ]; then
  # The toolchain, Wine and the cross-built Tcl/Tk, SQLite, OpenSSL and
  # GoogleTest; a second run only checks its stamps.
  $SUDO env JOBS="$jobs" ${TS_WIN64_BUILD:+TS_WIN64_BUILD="$TS_WIN64_BUILD"} win64/setup_deps.sh
  win64_build=${TS_WIN64_BUILD:-build-win64}
  cmake -S . -B "$win64_build/app" -DCMAKE_TOOLCHAIN_FILE=win64/toolchain-mingw64.cmake -DCMAKE_BUILD_TYPE=Release
  # Building runs the test programs under Wine to list their tests; the
  # emulator starts Wine's session itself, detached from this output.
  cmake --build "$win64_build/app" -j "$jobs"
fi
