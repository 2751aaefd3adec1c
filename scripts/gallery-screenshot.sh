#!/usr/bin/env bash
# Takes a screenshot of the component gallery under a virtual X server.
#   scripts/gallery-screenshot.sh [OUTPUT.png] [GALLERY-BINARY]
# GALLERY_ARGS passes options to the gallery (for example "--focus light").
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/component-gallery.png}
gallery=${2:-build/bin/component_gallery}
if [ ! -x "$gallery" ]; then
  echo "gallery-screenshot: $gallery not built (cmake --build build --target component_gallery)" >&2
  exit 1
fi
out=$(realpath -m "$out")
gallery=$(realpath "$gallery")
xvfb-run -a -s "-screen 0 1920x1400x24" bash -c '
  "$1" --quit-after 8000 $3 &
  pid=$!
  sleep 3
  import -window root "$2"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
' _ "$gallery" "$out" "${GALLERY_ARGS:-}"
echo "gallery-screenshot: $out"
