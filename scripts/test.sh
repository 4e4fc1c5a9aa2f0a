#!/usr/bin/env bash
# Sets up, builds and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$top/scripts/install-deps.sh" --tests

echo "== Build and unit tests"
# The benchmarks are built (not run) so that a change cannot leave them broken.
cmake -S "$top" -B "$top/build/test" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCADENZOR_WERROR=ON \
  -DCADENZOR_BENCHMARKS=ON >/dev/null
cmake --build "$top/build/test" -j "$jobs"
ctest --test-dir "$top/build/test" --output-on-failure -j "$jobs"

bash "$top/scripts/test-package.sh"

echo "== Windows build and tests under Wine"
bash "$top/scripts/test-windows.sh"

bash "$top/scripts/test-sanitizers.sh"
bash "$top/scripts/test-fuzz.sh"
echo "== All test stages passed"
