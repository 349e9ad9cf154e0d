#!/usr/bin/env bash
# SHA-512 of a 1 GiB file: Linux `openssl dgst -sha512`, the cross-built libcrypto (EVP) under Wine and
# Windows CNG (bcrypt) under Wine; RUNS interleaved rounds (default 5), wall time of each whole process,
# medians printed. The digests of all three must agree. Needs setup_deps.sh first; builds
# win64/sha512/ (sha512_bench.exe) when it is not built yet.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/wine_env.sh"
runs=${RUNS:-5}
bench=$TS_WIN64_BUILD/sha512/sha512_bench.exe
data=$TS_WIN64_BUILD/bench/random-1GiB.bin
if [[ ! -x $bench ]]; then
  cmake -S "$here/sha512" -B "$TS_WIN64_BUILD/sha512" -DCMAKE_TOOLCHAIN_FILE="$here/toolchain-mingw64.cmake" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$TS_WIN64_BUILD/sha512" >/dev/null
fi
if [[ ! -f $data ]]; then
  mkdir -p "$(dirname "$data")"
  head -c $((1 << 30)) /dev/urandom > "$data"
fi
trap ts_wine_stop EXIT
ts_wine_start
cat "$data" > /dev/null   # the same warm page cache for every contender

now() { date +%s.%N; }
declare -A times digests
for ((i = 1; i <= runs; i++)); do
  for way in linux evp cng; do
    t0=$(now)
    case $way in
      linux) d=$(openssl dgst -sha512 -r "$data" | cut -d' ' -f1) ;;
      evp | cng) d=$("$WINE" "$bench" "$way" "Z:${data//\//\\}" | cut -d' ' -f1) ;;
    esac
    t1=$(now)
    times[$way]+="$(echo "$t1 - $t0" | bc) "
    digests[$way]=$d
  done
done

median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
base=$(echo "${times[linux]}" | median)
for way in linux evp cng; do
  m=$(echo "${times[$way]}" | median)
  printf '%-6s median %6.3f s  ratio %4.2f  runs: %s\n' "$way" "$m" "$(echo "$m / $base" | bc -l)" \
    "${times[$way]}"
done
if [[ ${digests[linux]} == "${digests[evp]}" && ${digests[linux]} == "${digests[cng]}" ]]; then
  echo "digests agree: ${digests[linux]:0:32}..."
else
  echo "DIGESTS DIFFER: ${digests[*]}" >&2
  exit 1
fi
