#!/usr/bin/env bash
# Times the scan's work functions (bench/scan_bench) against the tools that
# bound them, on the same synthetic tree in the same run: `find` over the
# tree (the walk's limit) and `sha512sum` over every file on one core (the
# digest limit); prints medians and our times as ratios of theirs. A second
# run on a few very large files shows the peak memory of the digests.
#
#   bench/compare_scan.sh [build-dir]
# Settings (environment): FILES (100000), SIZE_MIX ("0.95:0-8K,0.05:8K-512K"),
# DUP_SHARE (0.2), DEPTH (3), FANOUT (10), RUNS (5), BIG_FILES (6),
# BIG_SIZE_MIX ("1:256M-512M"); BIG_FILES=0 skips the memory run; BENCH_OPTS
# (e.g. "--checkpoint-pages 10000") is passed on to scan_bench.
set -euo pipefail
BUILD=${1:-"$(dirname "$0")/../build"}
BENCH="$BUILD/scan_bench"
FILES=${FILES:-100000}
SIZE_MIX=${SIZE_MIX:-0.95:0-8K,0.05:8K-512K}
DUP_SHARE=${DUP_SHARE:-0.2}
DEPTH=${DEPTH:-3}
FANOUT=${FANOUT:-10}
RUNS=${RUNS:-5}
BIG_FILES=${BIG_FILES:-6}
BIG_SIZE_MIX=${BIG_SIZE_MIX:-1:256M-512M}
BENCH_OPTS=${BENCH_OPTS:-}

for tool in hyperfine find sha512sum xargs /usr/bin/time awk; do
  command -v "$tool" > /dev/null || { echo "missing: $tool" >&2; exit 1; }
done
[ -x "$BENCH" ] || { echo "no $BENCH; build the scan_bench target first" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/twinsweep-compare-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
TREE="$WORK/tree"

echo "== tree: $FILES files, sizes $SIZE_MIX, copies $DUP_SHARE, depth $DEPTH, fan-out $FANOUT"
"$BENCH" --generate "$TREE" --files "$FILES" --size-mix "$SIZE_MIX" --dup-share "$DUP_SHARE" \
  --depth "$DEPTH" --fanout "$FANOUT"
find "$TREE" -type f -print0 > "$WORK/files.list"

echo "== reference tools ($RUNS runs each, after one warm-up)"
hyperfine --shell=none --style basic --warmup 1 --runs "$RUNS" --export-json "$WORK/ref.json" \
  -n find "find $TREE" \
  -n find-stat "find $TREE -printf '%s %T@\\n'" \
  -n sha512sum "xargs -0 -a $WORK/files.list sha512sum"
ref_median() {  # name -> median seconds from hyperfine's JSON
  awk -v name="$1" '
    /"command":/ { cur = $0; sub(/.*"command": *"/, "", cur); sub(/".*/, "", cur) }
    /"median":/ && cur == name { v = $0; sub(/.*"median": */, "", v); sub(/,.*/, "", v); print v; exit }
  ' "$WORK/ref.json"
}
FIND_S=$(ref_median find)
FINDSTAT_S=$(ref_median find-stat)
SHA_S=$(ref_median sha512sum)

echo "== scan_bench ($RUNS runs per phase)"
/usr/bin/time -v -o "$WORK/time.txt" "$BENCH" --tree "$TREE" --repeat "$RUNS" $BENCH_OPTS | tee "$WORK/ours.txt"
ours() { awk -v k="$1" '$1 == "RESULT" && $2 == k { print $3 }' "$WORK/ours.txt"; }
MAXRSS=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$WORK/time.txt")

echo
echo "== ratios (our median / reference median)"
printf '%-44s %8s s\n' "find over the tree" "$FIND_S"
printf '%-44s %8s s\n' "find reading every size and time" "$FINDSTAT_S"
printf '%-44s %8s s\n' "sha512sum over every file (one core)" "$SHA_S"
ratio() { awk -v a="$2" -v b="$3" -v t="$1" -v aim="$4" 'BEGIN {
  r = a / b; printf "%-44s %8.3f s  %6.2fx", t, a, r; if (aim != "") printf "  (aim <= %sx: %s)", aim, (r <= aim ? "met" : "NOT met"); printf "\n" }'; }
ratio "stage 1, walk alone / find" "$(ours first_walk)" "$FIND_S" ""
ratio "unchanged rescan, stages 1+2 / find" "$(ours unchanged_stage12)" "$FIND_S" 5
U123=$(awk -v a="$(ours unchanged_stage12)" -v b="$(ours unchanged_stage3)" 'BEGIN { print a + b }')
ratio "unchanged rescan, stages 1-3 / find" "$U123" "$FIND_S" 5
ratio "unchanged rescan, stages 1+2 / find-stat" "$(ours unchanged_stage12)" "$FINDSTAT_S" ""
U1234=$(awk -v a="$U123" -v b="$(ours recount)" 'BEGIN { print a + b }')
ratio "unchanged rescan, stages 1-4 / find" "$U1234" "$FIND_S" ""
ratio "first scan, stage 3 / sha512sum" "$(ours first_stage3)" "$SHA_S" 1.3
echo "peak memory of scan_bench: $MAXRSS KB"

if [ "$BIG_FILES" -gt 0 ]; then
  echo
  echo "== memory with large files: $BIG_FILES files, sizes $BIG_SIZE_MIX"
  rm -rf "$TREE"
  "$BENCH" --generate "$TREE" --files "$BIG_FILES" --size-mix "$BIG_SIZE_MIX" --dup-share 0 --depth 1 --fanout 2
  find "$TREE" -type f -print0 > "$WORK/files.list"
  hyperfine --shell=none --style basic --warmup 1 --runs 3 --export-json "$WORK/ref.json" \
    -n sha512sum "xargs -0 -a $WORK/files.list sha512sum"
  SHA_S=$(ref_median sha512sum)
  /usr/bin/time -v -o "$WORK/time.txt" "$BENCH" --tree "$TREE" --repeat 3 > "$WORK/ours.txt"
  grep -E "stage 3|peak" "$WORK/ours.txt" | grep -v RESULT
  ratio "large files, stage 3 / sha512sum" "$(ours first_stage3)" "$SHA_S" 1.3
  echo "peak memory of scan_bench with large files: $(awk -F': ' '/Maximum resident set size/ { print $2 }' "$WORK/time.txt") KB"
fi
