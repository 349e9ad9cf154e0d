#!/usr/bin/env bash
# Proves the zip layout: builds it with the smoke program standing in for twinsweep.exe, unpacks it
# into a fresh Wine prefix under C:\TwinSweep and starts bin\twinsweep.exe with no deps folder on the
# DLL search path and no TCL_LIBRARY; Tcl and Tk must come from the unpacked lib\ folders.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
win64=$(dirname "$here")
if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
export TS_WINE_NO_PATH=1
unset TCL_LIBRARY TK_LIBRARY
: "${TS_WIN64_BUILD:=$(dirname "$win64")/build-win64}"
export TS_WINEPREFIX=$TS_WIN64_BUILD/zipcheck/wineprefix
rm -rf "$TS_WIN64_BUILD/zipcheck" "$TS_WIN64_BUILD/zipcheck.lock"
source "$win64/wine_env.sh"
zip_file=$TS_WIN64_BUILD/zipcheck/twinsweep-win64.zip
"$win64/make_zip.sh" "$TS_WIN64_BUILD/smoke/smoke.exe" "$TS_WIN64_DEPS" "$zip_file"
trap ts_wine_stop EXIT
ts_wine_start
app=$WINEPREFIX/drive_c/TwinSweep
mkdir -p "$app" && (cd "$app" && unzip -q "$zip_file")
out=$(cd "$app/bin" && "$WINE" 'C:\TwinSweep\bin\twinsweep.exe' 2>&1 | tr -d '\r') || { echo "$out"; exit 1; }
echo "$out"
grep -q 'font family 宋体' <<<"$out"
grep -qi '^tcl library: C:/TwinSweep/lib/tcl8.6$' <<<"$out" || { echo "Tcl library not from the zip" >&2; exit 1; }
echo "zip check passed"
