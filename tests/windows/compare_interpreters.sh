#!/usr/bin/env bash
# Runs every generated job script under Wine's cmd and under cadenzor-cmd and
# compares, case by case, what the programs received (in order, with their
# standard input), what the script printed, and which files were left,
# deleted or made.
#
# Usage: compare_interpreters.sh NATIVE_BUILD WINDOWS_BUILD
# NATIVE_BUILD holds interpreter_cases, arglog and src/cadenzor-cmd;
# WINDOWS_BUILD holds arglog.exe and the Wine prefix. Exits non-zero when a
# case differs that is not marked as a known or measured difference.
set -euo pipefail
native=$(cd "$1" && pwd)
windows=$(cd "$2" && pwd)
wine=/usr/lib/wine/wine64
export WINEPREFIX="$windows/wineprefix" WINEDEBUG=-all
# One wineserver for all cases saves its start-up on every run.
/usr/lib/wine/wineserver -p >/dev/null 2>&1 || true
trap '/usr/lib/wine/wineserver -k >/dev/null 2>&1 || true' EXIT

area="$windows/interpreters"
work="$area/work"  # the same path for both sides, so the scripts are alike
winroot="Z:${work//\//\\}"
rm -rf "$area"
mkdir -p "$area/cases" "$area/no-programs"
"$native/tests/windows/interpreter_cases" "$area/cases" "$winroot"

run_side() {  # case-folder side
  local case=$1 side=$2 out="$1/$2" logger script
  rm -rf "$work" && mkdir -p "$work/app" "$work/src" "$work/out" "$work/tmp" "$out"
  if [ "$side" != ours ]; then logger="$windows/tests/windows/arglog.exe"; else logger="$native/tests/windows/arglog"; fi
  while IFS= read -r p; do [ -n "$p" ] && cp "$logger" "$work/app/$p"; done <"$case/programs"
  while IFS= read -r s; do [ -n "$s" ] && printf 'source %s\n' "$s" >"$work/src/$s"; done <"$case/sources"
  if [ "$side" != ours ]; then
    # Windows writes its scripts in the ANSI code page, Windows-1252 here.
    iconv -f UTF-8 -t CP1252 "$case/go.bat" >"$work/app/go.bat"
    [ -f "$case/Filelist.txt" ] && iconv -f UTF-8 -t CP1252 "$case/Filelist.txt" >"$work/tmp/Filelist.txt"
    local -a run=("$wine" cmd /c "$winroot\\app\\go.bat")
    if [ "$side" = wine-console ]; then
      # In a terminal Wine gives cmd a console, whose code page chcp sets;
      # without one chcp fails and cmd reads the script as code page 437.
      run=(script -qec "$(printf '%q ' "${run[@]}")" /dev/null)
    fi
    ARGLOG_FILE="$winroot\\log.txt" ARGLOG_ROOT="$winroot" ARGLOG_EXIT="$(cat "$case/exit")" \
      timeout 120 "${run[@]}" >"$out/raw-output" 2>&1 </dev/null || true
  else
    cp "$case/go.bat" "$work/app/go.bat"
    [ -f "$case/Filelist.txt" ] && cp "$case/Filelist.txt" "$work/tmp/Filelist.txt"
    # cadenzor-cmd finds bare program names in its own folder, where
    # Cadenzor's programs lie, so it runs from the app folder too.
    cp "$native/src/cadenzor-cmd" "$work/app/cadenzor-cmd"
    # An empty PATH: the stand-ins, not Debian's own mp3gain and friends.
    ARGLOG_FILE="$work/log.txt" ARGLOG_ROOT="$work" ARGLOG_WINDOWS_ROOT="$winroot" ARGLOG_EXIT="$(cat "$case/exit")" \
      timeout 120 env PATH="$area/no-programs" "$work/app/cadenzor-cmd" "$work/app/go.bat" >"$out/raw-output" 2>&1 </dev/null || true
  fi
  tr -d '\r' <"$out/raw-output" >"$out/output"
  touch "$work/log.txt" && cp "$work/log.txt" "$out/programs-run"
  (cd "$work" && find . -type f ! -name log.txt ! -name log.txt.cmdline ! -path ./app/go.bat ! -path ./app/cadenzor-cmd |
    LC_ALL=C sort |
    grep -vxF -f <(sed 's|^|./app/|' "$case/programs") |
    while IFS= read -r f; do printf '%s: %s\n' "$f" "$(tr -d '\r\n' <"$f")"; done) >"$out/files"
}

sides_alike() {  # case-folder
  diff -u --label "Wine cmd" --label cadenzor-cmd <(cat "$1/wine/programs-run" "$1/wine/output" "$1/wine/files") \
    <(cat "$1/ours/programs-run" "$1/ours/output" "$1/ours/files") >"$1/diff"
}

failed=0 known=0 same=0
for case in "$area"/cases/*/; do
  case=${case%/}
  name=$(cat "$case/name")
  note=$(cat "$case/note")
  run_side "$case" wine
  run_side "$case" ours
  # Wine now and then fails to start a program that is there ("Application
  # could not be started ... ShellExecuteEx failed: Internal error", once in
  # a CI run). A difference nobody explained gets Wine's side run again; ours
  # never is, so a fault of ours still shows every time.
  again=0
  while [ -z "$note" ] && [ "$again" -lt 2 ] && ! sides_alike "$case"; do
    again=$((again + 1))
    echo "-- $name: differs; Wine's side again ($again of 2) after it printed:"
    sed -n 's/^/   /; 1,4p' "$case/wine/output"
    run_side "$case" wine
  done
  if sides_alike "$case"; then
    same=$((same + 1))
    [ -n "$note" ] && echo "-- $name: alike ($note)"
    continue
  fi
  case $note in
    measure:*)
      known=$((known + 1))
      run_side "$case" wine-console
      echo "-- $name: differs ($note)"
      sed 's/^/   /' "$case/diff"
      echo "   What the programs received under Wine's cmd in a console:"
      grep '^  arg .*src' "$case/wine-console/programs-run" | sed 's/^/   /' ;;
    known:*)
      known=$((known + 1))
      echo "-- $name: differs ($note)"
      sed 's/^/   /' "$case/diff" ;;
    *)
      failed=$((failed + 1))
      echo "FAIL $name"
      sed 's/^/   /' "$case/diff" ;;
  esac
done
echo "Interpreter comparison: $same alike, $known known or measured differences, $failed unexplained differences"
[ "$failed" -eq 0 ]
