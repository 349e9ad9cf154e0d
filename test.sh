#!/usr/bin/env bash
# Sets TwinSweep up (packages and build) and runs the whole test suite under a
# virtual X server.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cd build
if ! ctest -N | grep -q "Total Tests: [1-9]"; then
  echo "no tests were built" >&2
  exit 1
fi
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$(nproc)"
