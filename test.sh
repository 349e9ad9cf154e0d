#!/usr/bin/env bash
# Sets TwinSweep up (packages and both builds) and runs the whole test suite:
# the Linux build under a virtual X server, then the Windows build under
# Wine and a virtual X server, once with LANG=zh_CN.UTF-8 and once with
# LANG=C.UTF-8 (win64/run_tests.sh), and last the Windows zip through its window
# (win64/window_tour.sh). Fails when a test fails or none ran. TS_LINUX_ONLY=1 runs the Linux suite
# only. JOBS=N sets the parallelism of the builds and the tests
# (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")"
export JOBS=${JOBS:-$(nproc)}
./setup.sh
status=0
if ! ctest --test-dir build -N | grep -q "Total Tests: [1-9]"; then
  echo "no tests were built" >&2
  exit 1
fi
(cd build && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$JOBS") || status=1
if [ -z "${TS_LINUX_ONLY:-}" ]; then
  win64/run_tests.sh || status=1
  # The zip a user unpacks, driven through its window in a fresh Wine prefix. The tour clicks on a
  # timetable, so a machine busy elsewhere gets one more try before it counts as failed.
  win64_build=${TS_WIN64_BUILD:-build-win64}
  if win64/make_zip.sh "$win64_build/app/twinsweep.exe" "$win64_build/deps/prefix" >/dev/null; then
    # Always on a virtual display of its own: it clicks at fixed places and presses Return.
    if ! env -u DISPLAY win64/window_tour.sh; then
      echo "=== the window tour failed once; it runs once more ===" >&2
      env -u DISPLAY win64/window_tour.sh || status=1
    fi
  else
    status=1
  fi
fi
exit $status
