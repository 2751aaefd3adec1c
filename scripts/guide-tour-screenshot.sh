#!/usr/bin/env bash
# The real app's toolbar tour: OrloPDF opens a document on a fresh settings store under a virtual
# X server, and the screen is taken once the tour has come up (a second after the document).
#
#   scripts/guide-tour-screenshot.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
build=${1:-build}
out=${2:-$build/screenshots}
app=$(realpath "$build/bin/OrloPDF")
mkdir -p "$out"
out=$(realpath "$out")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/data" "$work/cache" "$work/runtime"
chmod 700 "$work/runtime"
printf 'BT /F1 24 Tf 72 700 Td (A document) Tj ET\n' > "$work/page.txt"
mutool create -o "$work/document.pdf" "$work/page.txt"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  "$1" "$2" 2> "$3/run.log" & pid=$!
  sleep 8
  import -window root "$4/guide-tour.png"
  kill "$pid"; wait "$pid" || true' _ "$app" "$work/document.pdf" "$work" "$out"
grep -c . "$work/config/OrloPDF/OrloPDF.conf" > /dev/null && grep kZQGuideInfoOpenFileNormalKey "$work/config/OrloPDF/OrloPDF.conf" || echo "no shown flag written"
ls -1 "$out/guide-tour.png"
