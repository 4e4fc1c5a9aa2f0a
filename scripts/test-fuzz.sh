#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs each one
# briefly (FUZZ_SECONDS, 20 by default). A crash fails the stage and leaves
# its input in build/fuzz/artifacts.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-20}
build="$top/build/fuzz"

echo "== Fuzz targets (${seconds} s each)"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCADENZOR_GUI=OFF -DCADENZOR_TESTS=OFF -DCADENZOR_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" >/dev/null
targets=$(sed -n 's/^[[:space:]]*cadenzor_add_fuzzer(\([A-Za-z0-9_]*\).*/\1/p' "$top/fuzz/CMakeLists.txt")
# shellcheck disable=SC2086
cmake --build "$build" -j "$(nproc)" --target $targets
mkdir -p "$build/artifacts"
for target in $targets; do
  echo "-- $target"
  mkdir -p "$build/corpus/$target"
  log="$build/$target.log"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" \
      -artifact_prefix="$build/artifacts/$target-" "$build/corpus/$target" >"$log" 2>&1; then
    cat "$log"
    exit 1
  fi
  tail -n 2 "$log"
done
