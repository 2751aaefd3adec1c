#!/bin/sh
# Screenshots of a document tab in crop mode, in redaction mode with two marks, in image
# correction and under the cover of the component check, under a virtual X server.
#
#   scripts/tab-modes-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -eu
build=${1:-build}
out=${2:-$build/screenshots}
shots=$build/bin/tab_modes_screens
[ -x "$shots" ] || { echo "no $shots: build the tab_modes_screens target first" >&2; exit 1; }
mkdir -p "$out"
TAB_MODES_OUT=$(realpath "$out") QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" "$shots"
ls -1 "$out"/crop-mode.png "$out"/redaction-mode.png "$out"/image-correction-mode.png "$out"/component-check-cover.png
