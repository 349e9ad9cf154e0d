#!/usr/bin/env bash
# Installs the developer tools that the default build and tests do not need:
# clang (the second compiler) with its sanitizer runtimes (libclang-rt-14-dev,
# for -DTS_SANITIZE=ON with clang), clang-format and clang-tidy
# (tools/check_style.sh). Run as root or with sudo available.
set -euo pipefail

PACKAGES=(clang clang-format clang-tidy libclang-rt-14-dev)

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
