#!/usr/bin/env bash
# Installs the win64 cross toolchain and Wine, fetches Debian's sources of Tcl, Tk, SQLite and OpenSSL,
# and cross-builds them (with GoogleTest) into build-win64/deps/prefix.
# Each library leaves a stamp file when it is installed, so a second run only checks and returns.
# Usage: win64/setup_deps.sh            (as root; JOBS=N sets make's parallelism, default 6)
#        TS_WIN64_BUILD=DIR overrides the build folder (default: build-win64 at the top of the tree).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")
build=${TS_WIN64_BUILD:-$top/build-win64}
deps=$build/deps
src=$deps/src
work=$deps/build
prefix=$deps/prefix
stamps=$deps/stamps
jobs=${JOBS:-6}
host=x86_64-w64-mingw32
cc=$host-gcc-posix
toolchain=$here/toolchain-mingw64.cmake

say() { printf '== %s\n' "$*"; }
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -q "$@"; }

# --- Debian packages -------------------------------------------------------------------------------
# The compilers and Wine (with what it loads at run time and would only recommend: gnutls for
# WinHTTP's TLS, the X extensions of its X11 driver, its own fonts), dpkg-dev for `apt-get source`, the native tclsh that SQLite's amalgamation
# is made with, GoogleTest's sources, and what the Wine tests and the zip need.
packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-tools
  wine wine64 fonts-wine libgnutls30
  libxrender1 libxrandr2 libxi6 libxcursor1 libxcomposite1 libxinerama1 libxfixes3 libxxf86vm1
  dpkg-dev gcc libc6-dev make cmake perl tcl8.6 googletest bc
  xvfb xauth x11-utils imagemagick fonts-arphic-uming locales zip unzip xdotool sqlite3
)
source "$here/../tools/install_packages.sh"
install_missing_packages --no-install-recommends "${packages[@]}"

# The Wine tests run once under a Chinese locale (code page 936), as on a Chinese Windows.
if ! locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; then
  say "generating the zh_CN.UTF-8 locale"
  if ! grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'zh_CN.UTF-8 UTF-8' >> /etc/locale.gen
  fi
  locale-gen zh_CN.UTF-8 >/dev/null
fi

# --- deb-src ---------------------------------------------------------------------------------------
# `apt-get source` needs a deb-src entry for each deb entry of Debian's archive. The deb822 files
# (debian.sources on Debian 12) get `Types: deb deb-src`; one-line files get a deb-src twin per line.
have_deb_src() {
  grep -qsE '^[[:space:]]*deb-src[[:space:]]|^Types:.*deb-src' \
    /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources
}
if ! have_deb_src; then
  say "adding deb-src entries for Debian's archive"
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f ]] && grep -qE '^URIs:.*debian' "$f" || continue
    sed -i -E 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb deb-src/' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $f ]] && grep -qE '^[[:space:]]*deb[[:space:]].*debian' "$f" || continue
    awk '{ print }
         /^[[:space:]]*deb[[:space:]].*debian/ { line = $0; sub(/deb/, "deb-src", line); twin[line] = 1 }
         /^[[:space:]]*deb-src[[:space:]]/ { seen[$0] = 1 }
         END { for (l in twin) if (!(l in seen)) print l }' "$f" > "$f.ts-new"
    mv "$f.ts-new" "$f"
  done
  have_deb_src || { echo "no deb-src entry could be added" >&2; exit 1; }
  apt_get update
fi

# --- sources ---------------------------------------------------------------------------------------
mkdir -p "$src" "$work" "$prefix" "$stamps"

# source_dir NAME: the unpacked tree of Debian's source package NAME, fetched on first use.
source_dir() {
  local name=$1 dir
  dir=$(find "$src" -maxdepth 1 -type d -name "$name-*" | sort | tail -n 1)
  if [[ -z $dir ]]; then
    (cd "$src" && apt_get source "$name" >"$src/$name.log" 2>&1) || {
      cat "$src/$name.log" >&2; exit 1; }
    dir=$(find "$src" -maxdepth 1 -type d -name "$name-*" | sort | tail -n 1)
  fi
  [[ -n $dir ]] || { echo "apt-get source $name gave no folder" >&2; exit 1; }
  printf '%s\n' "$dir"
}

# built NAME: true when NAME was installed by an earlier run.
built() { [[ -f $stamps/$1 ]]; }
done_with() { touch "$stamps/$1"; say "$1 installed"; }

# --- Tcl 8.6 ---------------------------------------------------------------------------------------
if ! built tcl; then
  say "building Tcl"
  tcl_src=$(source_dir tcl8.6)
  rm -rf "$work/tcl" && mkdir -p "$work/tcl"
  (cd "$work/tcl" &&
    CC=$cc "$tcl_src/win/configure" --host=$host --enable-64bit --enable-threads --prefix="$prefix" \
      >configure.log &&
    make -j"$jobs" >make.log 2>&1 && make install >install.log 2>&1) || {
    tail -n 40 "$work/tcl"/*.log >&2; exit 1; }
  done_with tcl
fi

# --- Tk 8.6 ----------------------------------------------------------------------------------------
if ! built tk; then
  say "building Tk"
  tk_src=$(source_dir tk8.6)
  rm -rf "$work/tk" && mkdir -p "$work/tk"
  (cd "$work/tk" &&
    CC=$cc "$tk_src/win/configure" --host=$host --enable-64bit --enable-threads --prefix="$prefix" \
      --with-tcl="$work/tcl" >configure.log &&
    make -j"$jobs" >make.log 2>&1 && make install >install.log 2>&1) || {
    tail -n 40 "$work/tk"/*.log >&2; exit 1; }
  done_with tk
fi

# --- SQLite ----------------------------------------------------------------------------------------
# Debian ships the full tree; its native build makes the amalgamation, which is then cross-compiled
# into a static library. The amalgamation itself is installed too, for a build that wants its own flags.
if ! built sqlite; then
  say "building SQLite"
  sqlite_src=$(source_dir sqlite3)
  rm -rf "$work/sqlite" && mkdir -p "$work/sqlite"
  (cd "$work/sqlite" &&
    "$sqlite_src/configure" --disable-tcl >configure.log 2>&1 &&
    make sqlite3.c >make.log 2>&1 &&
    $cc -O2 -DSQLITE_THREADSAFE=1 -c sqlite3.c -o sqlite3.o >compile.log 2>&1 &&
    $host-ar rcs libsqlite3.a sqlite3.o) || {
    tail -n 40 "$work/sqlite"/*.log >&2; exit 1; }
  install -d "$prefix/include" "$prefix/lib" "$prefix/src/sqlite3"
  install -m 644 "$work/sqlite/sqlite3.h" "$work/sqlite/sqlite3ext.h" "$prefix/include/"
  install -m 644 "$work/sqlite/libsqlite3.a" "$prefix/lib/"
  install -m 644 "$work/sqlite/sqlite3.c" "$work/sqlite/sqlite3.h" "$prefix/src/sqlite3/"
  done_with sqlite
fi

# --- OpenSSL libcrypto -----------------------------------------------------------------------------
# Only libcrypto is used (SHA-512 through EVP); libssl comes along because install_dev wants both.
if ! built openssl; then
  say "building OpenSSL"
  openssl_src=$(source_dir openssl)
  rm -rf "$work/openssl" && mkdir -p "$work/openssl"
  (cd "$work/openssl" &&
    perl "$openssl_src/Configure" mingw64 --cross-compile-prefix=$host- CC=gcc-posix \
      no-shared no-tests --prefix="$prefix" --libdir=lib >configure.log 2>&1 &&
    make -j"$jobs" build_libs >make.log 2>&1 &&
    make install_dev >install.log 2>&1) || {
    tail -n 40 "$work/openssl"/*.log >&2; exit 1; }
  done_with openssl
fi

# --- GoogleTest ------------------------------------------------------------------------------------
if ! built googletest; then
  say "building GoogleTest"
  rm -rf "$work/googletest"
  (cmake -S /usr/src/googletest -B "$work/googletest" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DTS_WIN64_DEPS="$prefix" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
      >"$work/googletest.configure.log" 2>&1 &&
    cmake --build "$work/googletest" -j"$jobs" >"$work/googletest.make.log" 2>&1 &&
    cmake --install "$work/googletest" >"$work/googletest.install.log" 2>&1) || {
    tail -n 40 "$work"/googletest.*.log >&2; exit 1; }
  done_with googletest
fi

say "deps ready in $prefix"
