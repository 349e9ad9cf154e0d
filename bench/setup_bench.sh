#!/usr/bin/env bash
# Installs the reference tools of bench/compare_scan.sh and
# bench/compare_slow_scan.sh (jdupes as a timing reference only, hyperfine,
# openssl) and libfuse3 for bench/slowfs, which CMake builds when it finds
# it. Run as root or with sudo available.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y jdupes hyperfine openssl findutils coreutils libfuse3-dev fuse3 pkg-config
