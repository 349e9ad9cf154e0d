#!/usr/bin/env bash
# Makes dist/twinsweep-win64.zip, what a Windows user unpacks, on Debian:
# installs the cross toolchain and builds its libraries once
# (win64/setup_deps.sh, as root or through sudo), builds twinsweep.exe in
# build-win64/app and lays out the zip (win64/make_zip.sh).
set -euo pipefail
cd "$(dirname "$0")"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
jobs=${JOBS:-$(nproc)}
$SUDO env JOBS="$jobs" win64/setup_deps.sh
cmake -S . -B build-win64/app -DCMAKE_TOOLCHAIN_FILE=win64/toolchain-mingw64.cmake -DCMAKE_BUILD_TYPE=Release
cmake --build build-win64/app -j "$jobs" --target twinsweep
win64/make_zip.sh build-win64/app/twinsweep.exe
