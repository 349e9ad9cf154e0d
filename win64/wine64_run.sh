#!/usr/bin/env bash
# CMake's emulator for the win64 build: runs one Windows program under wine64 in the test prefix
# (see wine_env.sh), starting Wine's session first when no server runs, so that its services never
# hold CTest's output pipe open.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine_env.sh"
ts_wine_session 30
exec "$WINE" "$@"
