#!/usr/bin/env bash
# The package stage: a Release build packed by `cpack -G DEB`, checked
# without installing it: apt can install it with its dependencies, it holds
# the programs, the desktop entry, the icons, the manual pages and the
# documentation Debian asks for, and lintian finds no error in it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
build="${CADENZOR_PACKAGE_BUILD:-$top/build/package}"

echo "== Debian package"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCADENZOR_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" -j "$jobs"
rm -f "$build"/cadenzor_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/cadenzor_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "cpack made no single cadenzor package" >&2; exit 1; }
deb=${debs[0]}

echo "== The package's files"
listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
expected=(
  ./usr/bin/cadenzor
  ./usr/bin/cadenzor-cmd
  ./usr/bin/cadenzor-tag
  ./usr/share/applications/cadenzor.desktop
  ./usr/share/icons/hicolor/scalable/apps/cadenzor.svg
  ./usr/share/doc/cadenzor/copyright
  ./usr/share/doc/cadenzor/changelog.gz
  ./usr/share/man/man1/cadenzor.1.gz
  ./usr/share/man/man1/cadenzor-cmd.1.gz
  ./usr/share/man/man1/cadenzor-tag.1.gz
)
for size in 16 32 48 64 128 256; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/cadenzor.png")
done
missing=0
for file in "${expected[@]}"; do
  grep -qxF "$file" <<<"$listing" || { echo "missing from the package: $file" >&2; missing=1; }
done
[ "$missing" -eq 0 ]
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || { echo "the package declares no Qt dependency" >&2; exit 1; }

echo "== Installing it, simulated"
apt-get install --simulate -q "$deb" >/dev/null

echo "== lintian"
# Errors fail the stage; so does any warning, which a clean package has none of.
status=0
report=$(lintian --fail-on error "$deb") || status=$?
[ -z "$report" ] || echo "$report"
[ "$status" -eq 0 ] || exit "$status"
if grep -q '^W:' <<<"$report"; then
  echo "lintian warns about the package" >&2
  exit 1
fi
