#!/usr/bin/env bash
# The Windows stage: cross-builds the core, the Win32 platform layer and their
# tests with MinGW-w64, runs them under Wine, and compares Wine's cmd with our
# interpreter on generated job scripts. Installs nothing (scripts/test-packages.txt
# does); needs no display.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
build="$top/build/windows"
# The native build that holds cadenzor-cmd (scripts/test.sh makes it).
native="${CADENZOR_NATIVE_BUILD:-$top/build/test}"
wine_dir=/usr/lib/wine

export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installers
unset DISPLAY WAYLAND_DISPLAY

echo "== Windows cross build"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" \
  -DCADENZOR_GUI=OFF -DCADENZOR_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs"

# A fresh prefix takes some seconds to create; later runs reuse it.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "== Creating the Wine prefix"
  "$wine_dir/wine64" wineboot -i >/dev/null 2>&1
  "$wine_dir/wineserver" -w  # until the new prefix is written out
fi
# One wineserver that stays up for all tests, instead of one per program.
"$wine_dir/wineserver" -p >/dev/null 2>&1 || true
stop_wineserver() { "$wine_dir/wineserver" -k >/dev/null 2>&1 || true; }
trap stop_wineserver EXIT
# Start Wine's own background services now, detached from our output: when
# a test starts them, they keep its output pipe open and ctest waits on it.
"$wine_dir/wine64" cmd /c exit >/dev/null 2>&1 </dev/null

echo "== Windows tests under Wine"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

echo "== Wine's cmd and cadenzor-cmd on the same job scripts"
if [ ! -f "$native/build.ninja" ]; then
  cmake -S "$top" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCADENZOR_GUI=OFF >/dev/null
fi
cmake --build "$native" -j "$jobs" --target cadenzor-cmd arglog interpreter_cases
bash "$top/tests/windows/compare_interpreters.sh" "$native" "$build"
