#!/usr/bin/env bash
# Installs the reference tools of bench/compare_scan.sh (jdupes as a timing
# reference only, hyperfine, openssl). Run as root or with sudo available.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y jdupes hyperfine openssl findutils
