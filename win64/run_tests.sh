#!/usr/bin/env bash
# Runs the Windows build's test suite (build-win64/app) under wine64 inside one Xvfb, in a fresh
# Wine prefix, once as a Chinese Windows (LANG=zh_CN.UTF-8: code page 936) and once as a Western one
# (LANG=C.UTF-8: code page 1252). Plain LANG=C gives code page 1252 too, but Wine then writes file
# names to the Linux disk in ASCII and cannot create a Chinese name at all (CreateFileW fails with
# ERROR_FILE_NOT_FOUND), which no Windows does; C.UTF-8 keeps the code page and stores names intact.
# Exits nonzero when a test fails under either locale or when no test was built.
# Usage: win64/run_tests.sh [CTEST ARGS...]     (JOBS=N: parallel tests, default 6)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
: "${TS_WIN64_BUILD:=$(dirname "$here")/build-win64}"
export TS_WIN64_BUILD
app=$TS_WIN64_BUILD/app
[[ -f $app/CTestTestfile.cmake ]] || { echo "no Windows build in $app: run ./setup.sh" >&2; exit 1; }
if ! ctest --test-dir "$app" -N | grep -q "Total Tests: [1-9]"; then
  echo "no Windows tests were built" >&2
  exit 1
fi

source "$here/wine_env.sh"
# A fresh prefix for every run: nothing a former run left in its registry or its C: drive counts.
ts_wine_stop
rm -rf "$WINEPREFIX" "$WINEPREFIX.lock"
trap ts_wine_stop EXIT
ts_wine_start

status=0
for lang in zh_CN.UTF-8 C.UTF-8; do
  echo "== Windows tests under Wine, LANG=$lang"
  LANG=$lang LC_ALL= ctest --test-dir "$app" --output-on-failure -j "${JOBS:-6}" "$@" || status=1
done
exit $status
