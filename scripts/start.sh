#!/usr/bin/env bash
# Sets up, builds and starts Cadenzor.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build/app" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCADENZOR_TESTS=OFF >/dev/null
cmake --build "$top/build/app"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Cadenzor is a desktop program and needs a graphical display, but none is available here."
  echo "Run this command again from a desktop session (X11 or Wayland), or start it by hand:"
  echo "  $top/build/app/src/cadenzor"
  exit 1
fi
exec "$top/build/app/src/cadenzor"
