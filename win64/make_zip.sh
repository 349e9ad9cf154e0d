#!/usr/bin/env bash
# Lays out what a Windows user unpacks and zips it:
#   bin\twinsweep.exe, the DLLs of Tcl/Tk (tcl86.dll, tk86.dll, zlib1.dll), bin\guide\*.gif,
#   lib\tcl8.6\, lib\tk8.6\ and Tcl's other script folders (tcl8 modules, dde, registry).
# Tcl looks for its library one folder above the executable's, hence lib\ beside bin\.
# Usage: win64/make_zip.sh EXE [DEPS_PREFIX] [ZIP]
#   DEPS_PREFIX defaults to build-win64/deps/prefix, ZIP to dist/twinsweep-win64.zip.
# Fails when the exe or a shipped DLL imports a DLL that is neither shipped nor part of Windows.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")
exe=${1:?usage: make_zip.sh EXE [DEPS_PREFIX] [ZIP]}
prefix=${2:-$top/build-win64/deps/prefix}
zip_file=${3:-$top/dist/twinsweep-win64.zip}
guide=${TS_GUIDE_DIR:-$top/resources/guide}

[[ -f $exe ]] || { echo "no such exe: $exe" >&2; exit 1; }
[[ -f $prefix/bin/tcl86.dll && -d $prefix/lib/tcl8.6 ]] || {
  echo "no Tcl/Tk in $prefix: run win64/setup_deps.sh" >&2; exit 1; }

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/bin/guide" "$stage/lib"
cp "$exe" "$stage/bin/twinsweep.exe"
cp "$prefix"/bin/*.dll "$stage/bin/"
if compgen -G "$guide/*.gif" >/dev/null; then cp "$guide"/*.gif "$stage/bin/guide/"; fi
for d in tcl8.6 tk8.6 tcl8 dde1.4 reg1.3; do
  [[ -d $prefix/lib/$d ]] && cp -r "$prefix/lib/$d" "$stage/lib/"
done
# Tk's demos and the build's config scripts are of no use to a user.
rm -rf "$stage/lib/tk8.6/demos"
find "$stage/lib" \( -name '*Config.sh' -o -name '*.a' \) -delete

# No symbols for the user to download; TS_ZIP_KEEP_SYMBOLS=1 keeps them for a debugging build.
if [[ -z ${TS_ZIP_KEEP_SYMBOLS:-} ]]; then
  x86_64-w64-mingw32-strip --strip-unneeded "$stage"/bin/*.exe "$stage"/bin/*.dll
fi

# Every imported DLL is either shipped in bin\ or one of Windows' own.
system_list='kernel32 user32 gdi32 advapi32 shell32 ole32 oleaut32 comctl32 comdlg32 imm32 msvcrt
  ws2_32 crypt32 bcrypt winhttp shlwapi uxtheme version netapi32 userenv ntdll rpcrt4 winmm secur32
  dwmapi winspool.drv'
system_dlls=" $(echo $system_list) "   # one space between names, and around them
missing=()
while IFS= read -r pe; do
  while read -r dll; do
    low=${dll,,}
    base=${low%.dll}
    [[ $low == api-ms-win-* || $system_dlls == *" $base "* || $system_dlls == *" $low "* ]] && continue
    compgen -G "$stage/bin/$dll" >/dev/null || ls "$stage/bin" | grep -qix "$dll" || missing+=("$(basename "$pe"): $dll")
  done < <(x86_64-w64-mingw32-objdump -p "$pe" | sed -n 's/^[[:space:]]*DLL Name: //p')
done < <(find "$stage" -iname '*.exe' -o -iname '*.dll')
if ((${#missing[@]})); then
  printf 'not shipped and not part of Windows: %s\n' "${missing[@]}" >&2
  exit 1
fi

mkdir -p "$(dirname "$zip_file")"
zip_file=$(cd "$(dirname "$zip_file")" && pwd)/$(basename "$zip_file")
rm -f "$zip_file"
(cd "$stage" && zip -q -r -X "$zip_file" bin lib)
echo "$zip_file: $(du -h "$zip_file" | cut -f1)"
