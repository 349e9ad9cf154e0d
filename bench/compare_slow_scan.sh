#!/usr/bin/env bash
# Times scans of a folder on a slow, network-like file system: each tree is
# mirrored through build/slowfs (bench/slowfs), whose every lookup, stat,
# listing, open and read waits a fixed delay, with and without file types in
# the listings (NFS without READDIRPLUS). Per tree, delay and listing kind,
# runs interleaved, medians (range) of the wall time, the requests slowfs
# served, the mean requests in flight (sum of request durations / wall) and,
# for our scans, the longest stretch without an event turn of the window:
#   find -printf '%p %s %T@\n'        one walker, one stat after another
#   find | xargs -P16 -n64 stat       a 16-way parallel stat of every name
#   jdupes -r                         a finder that reads only size collisions
#   first scan, unchanged rescan      TwinSweep as the scan button runs it
#                                     (scan_bench --as-button, a new database
#                                     then the same one again)
# Needs root and /dev/fuse; never part of the tests. With LOCAL=1 the same
# tools run on the trees themselves (no FUSE, no request counts), by default
# on compare_scan.sh's trees t20k and t100k: the local figures that a faster
# scan for slow file systems must keep.
#
#   bench/compare_slow_scan.sh [build-dir]
# Settings (environment): TREES ("s5k s20k"), DELAYS ("0 0.5 2", ms),
# LISTINGS ("types notypes"), RUNS (3), CAP (0 = none: seconds after which
# jdupes, by far the slowest, is stopped and shown as ">CAP"), CACHE_S (0: the kernel's
# entry and attribute cache timeouts), WORK (a folder under $TMPDIR).
set -euo pipefail
BUILD=${1:-"$(dirname "$0")/../build"}
BENCH="$BUILD/scan_bench"
SLOWFS="$BUILD/slowfs"
LOCAL=${LOCAL:-0}
if [ "$LOCAL" = 1 ]; then
  TREES=${TREES:-t20k t100k}
  DELAYS=-
  LISTINGS=local
else
  TREES=${TREES:-s5k s20k}
  DELAYS=${DELAYS:-0 0.5 2}
  LISTINGS=${LISTINGS:-types notypes}
fi
RUNS=${RUNS:-3}
CAP=${CAP:-0}
CACHE_S=${CACHE_S:-0}
for tool in find xargs stat jdupes fusermount3 mountpoint timeout awk; do
  command -v "$tool" > /dev/null || { echo "missing: $tool (bench/setup_bench.sh installs it)" >&2; exit 1; }
done
[ -x "$BENCH" ] || { echo "no $BENCH; build the scan_bench target first" >&2; exit 1; }
[ "$LOCAL" = 1 ] || [ -x "$SLOWFS" ] || { echo "no $SLOWFS; install libfuse3-dev (bench/setup_bench.sh) and build again" >&2; exit 1; }
WORK=${WORK:-$(mktemp -d "${TMPDIR:-/tmp}/twinsweep-slow-XXXXXX")}
mkdir -p "$WORK"
echo "machine: $(nproc) cores; delays in ms; $RUNS interleaved runs; cache timeouts $CACHE_S s"

spec() {  # tree name -> generator options (small files: the latency, not the bytes, is measured)
  case "$1" in
    s5k) echo "--files 5000 --depth 2 --fanout 20 --dup-share 0.2 --size-mix 0.9:0-16K,0.1:16K-256K" ;;
    s20k) echo "--files 20000 --dup-share 0.2 --size-mix 0.9:0-16K,0.1:16K-256K" ;;
    # compare_scan.sh's trees, for the local figures
    t20k) echo "--files 20000 --dup-share 0.34 --size-mix 0.85:0-16K,0.14:16K-512K,0.01:512K-4M" ;;
    t100k) echo "--files 100000 --dup-share 0.2 --size-mix 0.95:0-8K,0.05:8K-512K" ;;
    *) echo "unknown tree $1" >&2; exit 2 ;;
  esac
}

MNT="$WORK/mnt"
STATS="$WORK/slowfs.stats"
FS_PID=""
unmount() {
  if [ -n "$FS_PID" ]; then
    # A tool stopped mid-run may still hold the mount for a moment; after
    # ten seconds the mount is detached lazily.
    local tries=0
    until fusermount3 -u "$MNT" 2> /dev/null; do
      tries=$((tries + 1))
      [ "$tries" -lt 20 ] || { fusermount3 -uz "$MNT" 2> /dev/null || true; break; }
      sleep 0.5
    done
    wait "$FS_PID" 2> /dev/null || true
    FS_PID=""
  fi
}
trap unmount EXIT
# An interrupted run unmounts (the EXIT trap) once the tool running then ends.
trap 'exit 130' INT TERM
mount_slow() {  # source delay listing
  mkdir -p "$MNT"
  local types=()
  [ "$3" = notypes ] && types=(--no-types)
  "$SLOWFS" "$1" "$MNT" --delay-ms "$2" --cache-s "$CACHE_S" "${types[@]}" --stats "$STATS" &
  FS_PID=$!
  for _ in $(seq 100); do mountpoint -q "$MNT" && return 0; sleep 0.05; done
  echo "slowfs did not mount $1 on $MNT" >&2
  exit 1
}
snapshot() {  # -> "requests busy_s", cumulative
  [ -n "$FS_PID" ] || { echo "0 0"; return; }
  rm -f "$STATS"
  kill -USR1 "$FS_PID"
  for _ in $(seq 200); do [ -f "$STATS" ] && break; sleep 0.01; done
  awk '$1 == "requests" { r = $2 } $1 == "busy_s" { b = $2 } END { print r, b }' "$STATS"
}

# One timed run: prints "seconds requests in-flight capped stretch". Our
# scans give their own time (the scan alone, without the process start) and
# their longest stretch without an event turn ("-" for the other tools).
measure() {  # kind command...
  local kind=$1 s0 s1 t0 t1 rc=0 secs capped=0 stretch=-
  shift
  s0=$(snapshot)
  t0=$(date +%s.%N)
  if [ "$kind" = ours ]; then
    "$@" > "$WORK/ours.txt" 2>&1 || rc=$?
  elif [ "$kind" = capped ] && [ "$CAP" != 0 ]; then
    timeout "$CAP" "$@" > /dev/null 2>&1 || rc=$?
    [ "$rc" = 124 ] && capped=1
  else
    "$@" > /dev/null 2>&1 || rc=$?
  fi
  t1=$(date +%s.%N)
  s1=$(snapshot)
  secs=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }')
  if [ "$kind" = ours ]; then
    [ "$rc" = 0 ] || { echo "scan failed:" >&2; cat "$WORK/ours.txt" >&2; exit 1; }
    secs=$(awk '$1 == "RESULT" && $2 == "button_scan" { print $3 }' "$WORK/ours.txt")
    stretch=$(awk '$1 == "RESULT" && $2 == "gap_button" { print $3 }' "$WORK/ours.txt")
  fi
  awk -v s="$secs" -v w="$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')" -v a="$s0" -v b="$s1" -v c="$capped" \
    -v g="$stretch" 'BEGIN { split(a, x, " "); split(b, y, " "); printf "%s %d %.2f %d %s\n", s, y[1] - x[1], (y[2] - x[2]) / w, c, g }'
}
stats() {  # values... -> "median (min-max)"
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.3f (%.3f-%.3f)", m, v[1], v[NR] }'
}
med() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.0f", m }'; }
medf() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f", m }'; }

TOOLS=(find_printf xargs_stat jdupes first_scan rescan)
title() {
  case "$1" in
    find_printf) echo "find -printf" ;;
    xargs_stat) echo "find | xargs -P16 stat" ;;
    jdupes) echo "jdupes -r" ;;
    first_scan) echo "TwinSweep first scan" ;;
    rescan) echo "TwinSweep unchanged rescan" ;;
  esac
}
run_tool() {  # tool
  case "$1" in
    find_printf) measure ref find "$MNT" -printf '%p %s %T@\n' ;;
    xargs_stat) measure ref sh -c 'find "$1" | xargs -P16 -n64 stat' sh "$MNT" ;;
    jdupes) measure capped jdupes -r "$MNT" ;;
    first_scan) rm -f "$WORK/scan.db" "$WORK/scan.db-wal" "$WORK/scan.db-shm"
      measure ours "$BENCH" --as-button "$MNT" --db "$WORK/scan.db" ;;
    rescan) measure ours "$BENCH" --as-button "$MNT" --db "$WORK/scan.db" ;;
  esac
}

printf '%-5s %5s %-7s %-27s %-26s %9s %9s %9s\n' tree delay listing tool "seconds: median (range)" requests in-flight stretch
for name in $TREES; do
  TREE="$WORK/$name"
  [ -d "$TREE" ] || "$BENCH" --generate "$TREE" $(spec "$name") > /dev/null
  for delay in $DELAYS; do
    for listing in $LISTINGS; do
      # find does not follow a tree given as a link; the walk starts at its target.
      if [ "$LOCAL" = 1 ]; then MNT=$(cd "$TREE" && pwd -P); else mount_slow "$TREE" "$delay" "$listing"; fi
      declare -A T=() R=() F=() C=() G=()
      for _ in $(seq "$RUNS"); do
        for tool in "${TOOLS[@]}"; do
          read -r s r f c g < <(run_tool "$tool")
          T[$tool]+="$s "; R[$tool]+="$r "; F[$tool]+="$f "; C[$tool]=$(( ${C[$tool]:-0} + c ))
          [ "$g" = - ] || G[$tool]=$(awk -v a="${G[$tool]:-0}" -v b="$g" 'BEGIN { print (b > a ? b : a) }')
        done
      done
      unmount
      for tool in "${TOOLS[@]}"; do
        # shellcheck disable=SC2086
        shown=$(stats ${T[$tool]})
        [ "${C[$tool]}" -gt 0 ] && shown=">$CAP s (${C[$tool]} of $RUNS runs stopped)"
        # shellcheck disable=SC2086
        printf '%-5s %5s %-7s %-27s %-26s %9s %9s %9s\n' "$name" "$delay" "$listing" "$(title "$tool")" "$shown" \
          "$(med ${R[$tool]})" "$(medf ${F[$tool]})" "${G[$tool]:--}"
      done
      unset T R F C G
    done
  done
done
