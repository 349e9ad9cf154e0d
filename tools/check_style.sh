#!/usr/bin/env bash
# Checks the sources against the house style: clang-format (.clang-format)
# and clang-tidy (.clang-tidy, with tests/ and bench/ relaxing a few checks),
# over every tracked .cpp and .h file. Prints what each finds and ends with 1
# when either finds anything. Only --fix changes files.
#
#   tools/check_style.sh [all|format|tidy] [BUILD_FOLDER]
#   tools/check_style.sh --fix        rewrites the files in the house layout
#
# Without a first argument both checks run. clang-tidy reads the compile
# database of BUILD_FOLDER (default build-clang, configured with clang here
# when it has none yet). Set JOBS to change the number of parallel clang-tidy
# runs (default 4). Tools: tools/setup_dev_tools.sh.
set -uo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
what=${1:-all}
build=${2:-$repo/build-clang}
jobs=${JOBS:-4}
status=0

case "$what" in
  all | format | tidy | --fix) ;;
  *) echo "usage: $0 [all|format|tidy] [BUILD_FOLDER] | --fix" >&2; exit 2 ;;
esac

mapfile -t sources < <(git ls-files '*.cpp' '*.h')

if [ "$what" = --fix ]; then
  clang-format -i "${sources[@]}"
  echo "clang-format: ${#sources[@]} files in the house layout; review with git diff"
  exit 0
fi

if [ "$what" = all ] || [ "$what" = format ]; then
  echo "== clang-format"
  out=$(clang-format --dry-run -Werror "${sources[@]}" 2>&1)
  if [ -n "$out" ]; then
    printf '%s\n' "$out"
    echo "clang-format: $(printf '%s\n' "$out" | grep -c 'error:') places in $(printf '%s\n' "$out" |
      grep 'error:' | cut -d: -f1 | sort -u | wc -l) files would change"
    status=1
  else
    echo "clang-format: no change"
  fi
fi

if [ "$what" = all ] || [ "$what" = tidy ]; then
  echo "== clang-tidy"
  if [ ! -f "$build/compile_commands.json" ]; then
    cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null || exit 1
  fi
  # Headers are checked through the files that include them; a header's
  # finding is printed once however many files include it. Only the files
  # this build compiles are checked (the Windows-only sources are not in a
  # Linux compile database).
  mapfile -t units < <(python3 -c '
import json, os, sys
built = {os.path.realpath(e["file"]) for e in json.load(open(sys.argv[1]))}
for f in sys.argv[2:]:
    if f.endswith(".cpp") and os.path.realpath(f) in built: print(f)
' "$build/compile_commands.json" "${sources[@]}")
  out=$(printf '%s\n' "${units[@]}" |
    xargs -P "$jobs" -n 4 clang-tidy -p "$build" --quiet 2>/dev/null |
    grep -E '^/.*: (warning|error): ' | sort -u)
  if [ -n "$out" ]; then
    printf '%s\n' "$out"
    echo "clang-tidy: findings per check"
    printf '%s\n' "$out" | sed -E 's/.*\[([^]]+)\]$/\1/' | sort | uniq -c | sort -rn
    status=1
  else
    echo "clang-tidy: nothing found"
  fi
fi

exit $status
