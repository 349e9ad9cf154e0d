# CMake toolchain for the win64 build: mingw-w64 (posix threads) on Debian, libraries from
# win64/setup_deps.sh, tests run under Wine through win64/wine64_run.sh.
# Use: cmake -DCMAKE_TOOLCHAIN_FILE=win64/toolchain-mingw64.cmake [-DTS_WIN64_DEPS=PREFIX] ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TS_WIN64_HOST x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TS_WIN64_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TS_WIN64_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${TS_WIN64_HOST}-windres)
set(CMAKE_AR ${TS_WIN64_HOST}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${TS_WIN64_HOST}-ranlib CACHE FILEPATH "")

# Where setup_deps.sh installed Tcl/Tk, SQLite, OpenSSL and GoogleTest.
# Like the scripts, it follows TS_WIN64_BUILD when that moves the build folder.
if(DEFINED ENV{TS_WIN64_BUILD})
  set(_ts_win64_build "$ENV{TS_WIN64_BUILD}")
else()
  set(_ts_win64_build "${CMAKE_CURRENT_LIST_DIR}/../build-win64")
endif()
set(TS_WIN64_DEPS "${_ts_win64_build}/deps/prefix" CACHE PATH "prefix of the cross-built libraries")
get_filename_component(TS_WIN64_DEPS "${TS_WIN64_DEPS}" ABSOLUTE)
# try_compile projects see only the cache entries they are told to forward.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TS_WIN64_DEPS)

set(CMAKE_FIND_ROOT_PATH "${TS_WIN64_DEPS}" /usr/${TS_WIN64_HOST})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No libgcc/libstdc++/winpthread DLLs to ship: the C and C++ runtimes are linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# CTest (and gtest_discover_tests) run the test programs under wine64 with the harness's prefix;
# the wrapper is told which deps prefix holds the DLLs.
set(CMAKE_CROSSCOMPILING_EMULATOR
    /usr/bin/env "TS_WIN64_DEPS=${TS_WIN64_DEPS}" "${CMAKE_CURRENT_LIST_DIR}/wine64_run.sh")
