#!/usr/bin/env bash
# Pictures a real job mid-way for the documentation: a small library of WAV
# files dropped on Cadenzor and converted to MP3 with Debian's lame, two at a
# time, in the console Cadenzor starts, on a private X display with openbox.
# Writes job.png into docs/images (or the folder given as the first
# argument). Called by scripts/screenshot.sh after the pictures of the forms.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$top/docs/images}")
build=${CADENZOR_BUILD:-$top/build/app}
cmake --build "$build" --target cadenzor-screenshot cadenzor-cmd cadenzor-tag
work=$(mktemp -d)
cleanup() {
    # The console and its job first, then the window manager and the display.
    pkill -f "$work/" 2>/dev/null || true
    sleep 0.5
    [[ -n ${wm:-} ]] && kill "$wm" 2>/dev/null
    [[ -n ${display:-} ]] && kill "$display" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# The program beside its interpreter and tagger, in an empty data folder,
# with a home of its own so no settings of the user's are read.
mkdir -p "$work/app" "$work/home/Music/MP3"
cp "$build/src/mainwindow/cadenzor-screenshot" "$build/src/cadenzor-cmd" "$build/src/cadenzor-tag" "$work/app/"

# Long tracks keep two running while a short one is done and a cut one has
# failed the check that an output holds all of its source.
track() {  # folder, name, seconds
    mkdir -p "$work/home/Music/Library/$1"
    sox -n -r 44100 -c 2 -b 16 "$work/home/Music/Library/$1/$2.wav" synth "$3" pluck 220 pluck 330 2>/dev/null
}
track "Artist A/Album 1" "01 Interlude" 20
track "Artist A/Album 1" "02 Rain" 60
track "Artist A/Album 1" "03 Morning" 400
track "Artist A/Album 1" "04 Evening" 400
track "Artist B/Album 2" "01 Dawn" 400
track "Artist B/Album 2" "02 Harbour" 400
track "Artist B/Album 2" "03 Night" 400
rain="$work/home/Music/Library/Artist A/Album 1/02 Rain.wav"
truncate -s $(( $(stat -c %s "$rain") / 2 )) "$rain"

# The console's place and a readable font for the picture: resources of this
# display only, the user's own terminal settings are not involved.
printf '%s\n' 'XTerm*geometry: 84x22+0+0' 'XTerm*faceName: Liberation Mono' 'XTerm*faceSize: 9' >"$work/xterm.res"
export XENVIRONMENT=$work/xterm.res
export DISPLAY=:97
Xvfb "$DISPLAY" -screen 0 1200x420x24 -nolisten tcp >/dev/null 2>&1 &
display=$!
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X97 ]] && break; sleep 0.1; done
HOME=$work/home openbox >/dev/null 2>&1 &
wm=$!
sleep 1
HOME=$work/home XDG_CONFIG_HOME=$work/home/.config QT_QPA_PLATFORM=xcb "$work/app/cadenzor-screenshot" --job "$out" \
    "$work/home/Music/Library" "$work/home/Music/MP3"
