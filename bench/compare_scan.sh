#!/usr/bin/env bash
# Times the whole scan command (bench/scan_bench --commands-only: first scan,
# unchanged rescan, recount alone) against the tools that bound it, in one
# run with the runs interleaved, on the generator's trees t20k, t100k and
# t400k:
#   find -printf '%s %T@ %p\n'   the walk with every size and time
#   openssl dgst -sha512         every byte hashed on one core
#   jdupes -r                    a finder that hashes only size collisions
# With a display (DISPLAY set, or xvfb-run installed) each run also presses
# the scan button in the real window (bench/window_scan_bench: first scan and
# unchanged rescan, the window's own work included).
# Prints medians and ranges, and our medians as ratios of theirs, then the
# longest stretch without an event turn on a tree of 100,000 small files
# and one sparse 10 GB file. Tools: bench/setup_bench.sh installs them.
#
#   bench/compare_scan.sh [build-dir]
# Settings (environment): TREES ("t20k t100k t400k"), RUNS (3), WORK (a
# folder under $TMPDIR), GAP (1; 0 skips the 10 GB run), WINDOW (1; 0 skips
# the window's runs).
set -euo pipefail
BUILD=${1:-"$(dirname "$0")/../build"}
BENCH="$BUILD/scan_bench"
TREES=${TREES:-t20k t100k t400k}
RUNS=${RUNS:-3}
GAP=${GAP:-1}
for tool in find openssl jdupes xargs /usr/bin/time awk; do
  command -v "$tool" > /dev/null || { echo "missing: $tool (bench/setup_bench.sh installs it)" >&2; exit 1; }
done
[ -x "$BENCH" ] || { echo "no $BENCH; build the scan_bench target first" >&2; exit 1; }
WINDOW=${WINDOW:-1}
WINDOW_BENCH=()
if [ "$WINDOW" = 1 ] && [ -x "$BUILD/window_scan_bench" ]; then
  if [ -n "${DISPLAY:-}" ]; then WINDOW_BENCH=("$BUILD/window_scan_bench")
  elif command -v xvfb-run > /dev/null; then WINDOW_BENCH=(xvfb-run -a -s "-screen 0 1280x1024x24" "$BUILD/window_scan_bench")
  fi
fi
[ "$WINDOW" = 1 ] && [ ${#WINDOW_BENCH[@]} -eq 0 ] && echo "no display or no window_scan_bench: the window's runs are left out" >&2
WORK=${WORK:-$(mktemp -d "${TMPDIR:-/tmp}/twinsweep-compare-XXXXXX")}
mkdir -p "$WORK"
echo "machine: $(nproc) cores"

# The fixed part of the peak memory: the whole command on a tree of 100
# files, half of them of 1-2 MiB, so that every hashing thread fills its
# chunk buffer (1 MiB each, whatever the tree) as on the large trees. A
# tree's figure per file is what it takes above this.
BASE_TREE="$WORK/base-mixed"
[ -d "$BASE_TREE" ] || "$BENCH" --generate "$BASE_TREE" --files 100 --size-mix 0.5:0-8K,0.5:1M-2M > /dev/null
/usr/bin/time -v -o "$WORK/time.txt" "$BENCH" --tree "$BASE_TREE" --repeat 1 --commands-only > /dev/null
BASE_KB=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$WORK/time.txt")
echo "peak memory of the command on 100 files (the fixed base): $BASE_KB KB"

spec() {  # tree name -> generator options
  case "$1" in
    t20k) echo "--files 20000 --dup-share 0.34 --size-mix 0.85:0-16K,0.14:16K-512K,0.01:512K-4M" ;;
    t100k) echo "--files 100000 --dup-share 0.2 --size-mix 0.95:0-8K,0.05:8K-512K" ;;
    t400k) echo "--files 400000 --dup-share 0.2 --size-mix 0.95:0-8K,0.05:8K-512K" ;;
  esac
}
secs() {  # command... -> wall seconds
  local t0 t1
  t0=$(date +%s.%N)
  "$@" > /dev/null 2>&1 || true
  t1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }'
}
stats() {  # values... -> "median (min-max)"
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.3f (%.3f-%.3f)", m, v[1], v[NR] }'
}
med() { stats "$@" | awk '{ print $1 }'; }
ratio() { awk -v a="$2" -v b="$3" -v t="$1" -v aim="$4" 'BEGIN { r = a / b; printf "  %-42s %6.2fx", t, r;
  if (aim != "") printf "  (aim <= %s: %s)", aim, (r <= aim + 0 ? "met" : "NOT met"); printf "\n" }'; }

FLAT=()
for name in $TREES; do
  TREE="$WORK/$name"
  [ -d "$TREE" ] || "$BENCH" --generate "$TREE" $(spec "$name")
  find "$TREE" -type f -print0 > "$WORK/$name.list"
  F=(); S=(); J=(); FIRST=(); SAME=(); REC=(); RSS=(); GAPS=(); WFIRST=(); WSTAGES=(); WSAME=()
  for r in $(seq "$RUNS"); do
    F+=("$(secs find "$TREE" -printf '%s %T@ %p\n')")
    J+=("$(secs jdupes -r "$TREE")")
    S+=("$(secs xargs -0 -a "$WORK/$name.list" openssl dgst -sha512)")
    /usr/bin/time -v -o "$WORK/time.txt" "$BENCH" --tree "$TREE" --repeat 1 --commands-only > "$WORK/ours.txt"
    ours() { awk -v k="$1" '$1 == "RESULT" && $2 == k { print $3 }' "$WORK/ours.txt"; }
    FIRST+=("$(ours first_command)"); SAME+=("$(ours unchanged_command)"); REC+=("$(ours recount_alone)")
    GAPS+=("$(ours gap_first)" "$(ours gap_unchanged)" "$(ours gap_recount)")
    RSS+=("$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$WORK/time.txt")")
    if [ ${#WINDOW_BENCH[@]} -gt 0 ]; then
      "${WINDOW_BENCH[@]}" --tree "$TREE" > "$WORK/ours.txt"
      WFIRST+=("$(ours window_first)"); WSTAGES+=("$(ours window_first_stages)"); WSAME+=("$(ours window_unchanged)")
    fi
  done
  files=$(tr -cd '\0' < "$WORK/$name.list" | wc -c)
  echo "== $name: $files files, $(du -sh "$TREE" | cut -f1); $RUNS interleaved runs, median (range) in s"
  echo "  find -printf      $(stats "${F[@]}")"
  echo "  jdupes -r         $(stats "${J[@]}")"
  echo "  openssl dgst      $(stats "${S[@]}")"
  echo "  first scan        $(stats "${FIRST[@]}")"
  echo "  unchanged rescan  $(stats "${SAME[@]}")"
  echo "  recount alone     $(stats "${REC[@]}")"
  if [ ${#WFIRST[@]} -gt 0 ]; then
    echo "  window, first     $(stats "${WFIRST[@]}")  (its four stages $(stats "${WSTAGES[@]}"))"
    echo "  window, unchanged $(stats "${WSAME[@]}")"
  fi
  echo "  longest stretch without an event turn: $(printf '%s\n' "${GAPS[@]}" | sort -g | tail -1) s"
  echo "  peak memory: $(stats "${RSS[@]}") KB, $(awk -v k="$(med "${RSS[@]}")" -v b="$BASE_KB" -v n="$files" \
    'BEGIN { printf "%.0f", (k - b) * 1024 / n }') bytes per file above the base (aim <= 400)"
  # The caches and buffers that stop growing (the page cache, the workers'
  # read buffers) are part of the base once a tree is large enough to fill
  # them; the growth from the previous tree shows what each file adds.
  if [ -n "${PREV_KB:-}" ]; then
    echo "  growth from the previous tree: $(awk -v k="$(med "${RSS[@]}")" -v p="$PREV_KB" -v n="$files" -v m="$PREV_FILES" \
      'BEGIN { printf "%.0f", (k - p) * 1024 / (n - m) }') bytes per added file"
  fi
  PREV_KB=$(med "${RSS[@]}"); PREV_FILES=$files
  ratio "unchanged rescan / jdupes -r" "$(med "${SAME[@]}")" "$(med "${J[@]}")" 0.6
  ratio "unchanged rescan / find -printf" "$(med "${SAME[@]}")" "$(med "${F[@]}")" 5
  ratio "first scan / (find -printf + openssl dgst)" "$(med "${FIRST[@]}")" \
    "$(awk -v a="$(med "${F[@]}")" -v b="$(med "${S[@]}")" 'BEGIN { print a + b }')" 0.35
  ratio "first scan / jdupes -r" "$(med "${FIRST[@]}")" "$(med "${J[@]}")" 1.3
  ratio "recount alone / find -printf" "$(med "${REC[@]}")" "$(med "${F[@]}")" 1.5
  if [ ${#WFIRST[@]} -gt 0 ]; then
    ratio "window first scan / first scan" "$(med "${WFIRST[@]}")" "$(med "${FIRST[@]}")" 1.15
    ratio "window first scan / its stages" "$(med "${WFIRST[@]}")" "$(med "${WSTAGES[@]}")" 1.15
    ratio "window first scan / jdupes -r" "$(med "${WFIRST[@]}")" "$(med "${J[@]}")" 1.3
    ratio "window unchanged rescan / unchanged rescan" "$(med "${WSAME[@]}")" "$(med "${SAME[@]}")" ""
  fi
  FLAT+=("$(awk -v a="$(med "${SAME[@]}")" -v b="$(med "${F[@]}")" 'BEGIN { printf "%.4f", a / b }')")
done

# The rescan should cost about a walk of the tree on every tree: its ratio
# to find -printf, largest over smallest, stays within 30%.
if [ "${#FLAT[@]}" -gt 1 ]; then
  echo "== unchanged rescan / find -printf on $TREES: ${FLAT[*]}"
  ratio "largest / smallest of these ratios" "$(printf '%s\n' "${FLAT[@]}" | sort -g | tail -1)" \
    "$(printf '%s\n' "${FLAT[@]}" | sort -g | head -1)" 1.3
fi

if [ "$GAP" = 1 ]; then
  TREE="$WORK/gap"
  [ -d "$TREE" ] || "$BENCH" --generate "$TREE" $(spec t100k)
  truncate -s 10G "$TREE/huge.bin"
  "$BENCH" --tree "$TREE" --repeat 1 --commands-only | grep -E "first scan|longest"
  rm -f "$TREE/huge.bin"
fi
