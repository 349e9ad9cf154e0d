# Sourced by the win64 scripts: one Wine prefix in the build folder for the tests, booted once, with
# 宋体 (SimSun) and its kin mapped to AR PL UMing CN, and a persistent wineserver while tests run.
#   ts_wine_start   create the prefix if needed, start the server and Wine's session services
#   ts_wine_stop    stop the server and every Wine process of the prefix
# TS_WINEPREFIX picks another prefix (window_tour.sh uses a fresh one); TS_WIN64_BUILD moves the
# build folder, TS_WIN64_DEPS the prefix whose bin\ holds the DLLs.

ts_win64_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
: "${TS_WIN64_BUILD:=$(dirname "$ts_win64_dir")/build-win64}"
: "${TS_WIN64_DEPS:=$TS_WIN64_BUILD/deps/prefix}"
export WINEPREFIX=${TS_WINEPREFIX:-$TS_WIN64_BUILD/wineprefix}
export WINEARCH=win64
export WINEDEBUG=-all
export WINE=/usr/lib/wine/wine64
export WINESERVER=/usr/lib/wine/wineserver64
# Test programs find tcl86.dll, tk86.dll and zlib1.dll in the deps prefix (Z: is the Linux root).
if [[ -z ${TS_WINE_NO_PATH:-} ]]; then
  export WINEPATH="Z:${TS_WIN64_DEPS//\//\\}\\bin"
else
  unset WINEPATH
fi

# The prefix is ready once it was booted and the registry entries are in; .ts-ready marks that.
# Besides the font names: Xvfb runs no window manager, and Wine waits 2 s for one to confirm each
# hidden or destroyed top-level window unless its windows are unmanaged ("Managed"="N"); and a
# program that crashes ends at once instead of waiting in Wine's debugger (AeDebug without one).
ts_wine_prepare() {
  [[ -f $WINEPREFIX/.ts-ready ]] && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    [[ -f $WINEPREFIX/.ts-ready ]] && exit 0
    rm -rf "$WINEPREFIX"
    # No Mono or Gecko installer dialogs. Wine's services must not inherit the caller's output,
    # or whoever reads that pipe (CTest) waits until they exit.
    # Nor may they inherit the lock (fd 9): it would stay held as long as they run.
    WINEDLLOVERRIDES="mscoree,mshtml=" "$WINE" wineboot -i </dev/null >/dev/null 2>&1 9>&-
    local reg=$WINEPREFIX/ts-registry.reg
    # regedit reads UTF-16 files whatever the locale, so the Chinese names arrive intact.
    printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
      '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
      '"宋体"="AR PL UMing CN"' '"新宋体"="AR PL UMing CN"' \
      '"SimSun"="AR PL UMing CN"' '"NSimSun"="AR PL UMing CN"' '' \
      '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]' '"Managed"="N"' '' \
      '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\AeDebug]' '"Debugger"=""' '"Auto"="1"' |
      iconv -f UTF-8 -t UTF-16 > "$reg"
    "$WINE" regedit /S "Z:${reg//\//\\}" </dev/null >/dev/null 2>&1 9>&-
    "$WINESERVER" -w
    touch "$WINEPREFIX/.ts-ready"
  ) 9>"$WINEPREFIX.lock"
}

# True while a wineserver serves the prefix (-k0 sends it signal 0).
ts_wine_server_up() { "$WINESERVER" -k0 2>/dev/null; }

# Starts the server and the session services (detached from our output) unless they already run.
# PERSIST is wineserver's -p argument: empty keeps it until ts_wine_stop, N seconds lets it end.
ts_wine_session() {
  local persist=${1-}
  ts_wine_prepare
  ts_wine_server_up && return 0
  (
    flock 9
    ts_wine_server_up && exit 0
    # The server outlives this call: it must hold neither the caller's output nor the lock.
    "$WINESERVER" -p$persist </dev/null >/dev/null 2>&1 9>&-
    "$WINE" wineboot </dev/null >/dev/null 2>&1 9>&-
  ) 9>"$WINEPREFIX.lock"
}

ts_wine_start() { ts_wine_session ""; }

ts_wine_stop() {
  "$WINESERVER" -k 2>/dev/null || true
  "$WINESERVER" -w 2>/dev/null || true
}
