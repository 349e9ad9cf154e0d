#!/usr/bin/env bash
# Sets TwinSweep up (packages and build) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
exec ./build/twinsweep
