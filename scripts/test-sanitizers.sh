#!/usr/bin/env bash
# Builds the non-GUI code and its unit tests with AddressSanitizer and
# UndefinedBehaviorSanitizer in build/asan and runs them once.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/asan"

echo "== Unit tests under ASan and UBSan"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCADENZOR_GUI=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined" >/dev/null
cmake --build "$build" -j "$(nproc)"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
