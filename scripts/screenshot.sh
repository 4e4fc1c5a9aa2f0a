#!/usr/bin/env bash
# Renders the main window and the dialogs to PNG files, headless, into
# docs/images (or the folder given as the first argument).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/docs/images}
"$top/scripts/install-deps.sh" --tests
# The same build as scripts/start.sh.
cmake -S "$top" -B "$top/build/app" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCADENZOR_TESTS=OFF >/dev/null
cmake --build "$top/build/app" --target cadenzor-screenshot
# A private copy of the program with a settings folder of its own, so the
# picture starts from the design values and leaves the user's settings alone.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$top/build/app/src/mainwindow/cadenzor-screenshot" "$work/"
XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen "$work/cadenzor-screenshot" "$out"
"$top/scripts/screenshot-job.sh" "$out"
