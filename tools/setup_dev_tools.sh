#!/usr/bin/env bash
# Installs the developer tools that the default build and tests do not need:
# clang (the second compiler) with its sanitizer runtimes (libclang-rt-14-dev,
# for -DTS_SANITIZE=ON with clang), clang-format and clang-tidy
# (tools/check_style.sh). Run as root or with sudo available.
set -euo pipefail

PACKAGES=(clang clang-format clang-tidy libclang-rt-14-dev)

source "$(dirname "${BASH_SOURCE[0]}")/install_packages.sh"
install_missing_packages "${PACKAGES[@]}"
