#!/usr/bin/env bash
# Takes docs/window.png: the real window, under a virtual X server with a window manager, after
# loading a database through its own dialog. Needs xvfb, openbox, xdotool and ImageMagick.
#   docs/screenshot.sh DATABASE [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [[ "${1:-}" != --inside ]]; then
    database="$(realpath "$1")"
    build="$(realpath "${2:-$here/../build}")"
    exec xvfb-run -a -s '-screen 0 1024x768x24' "$0" --inside "$database" "$build"
fi
database="$2"
build="$3"
# A copy of the program's folder whose settings turn the update check off, so that no message
# box of the check stands before the window.
program="$(mktemp -d)"
trap 'rm -rf "$program"' EXIT
cp -r "$build/bin/." "$program"
printf '[common]\r\ncheckupdate=0\r\n' > "$program/config.ini"
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
"$program/velotrap" >/dev/null 2>&1 &
app=$!
window="$(xdotool search --sync --name 'Velotrap \(ver\.' | head -1)"
xdotool windowactivate --sync "$window"
sleep 0.5
xdotool key Return  # the load button has the focus
sleep 1
xdotool type --delay 10 "$database"
xdotool key Return
sleep 1.5
# The desktop is black around the window and its frame: cut the desktop away.
/usr/bin/import -window root png:- | /usr/bin/convert png:- -trim +repage "$here/window.png"
kill "$app" "$wm"
