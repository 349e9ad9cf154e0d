#!/usr/bin/env bash
# Builds the smoke project with the win64 toolchain and runs its tests under wine64 and Xvfb, once as
# a Chinese Windows (LANG=zh_CN.UTF-8, code page 936) and once as LANG=C (1252), then keeps its window
# up long enough for a screenshot: build-win64/smoke/window.png. Needs win64/setup_deps.sh first.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
win64=$(dirname "$here")
if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
source "$win64/wine_env.sh"
out=$TS_WIN64_BUILD/smoke
trap ts_wine_stop EXIT
ts_wine_start

cmake -S "$here" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$win64/toolchain-mingw64.cmake" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$out" -j"${JOBS:-6}" >/dev/null

for lang in zh_CN.UTF-8 C; do
  echo "== ctest with LANG=$lang"
  LANG=$lang LC_ALL= ctest --test-dir "$out" -j4 --output-on-failure
done

echo "== window"
"$WINE" "$out/smoke.exe" --show 6 &
smoke=$!
sleep 4
import -window root "$out/window.png"
wait "$smoke"
echo "screenshot: $out/window.png"
