#!/bin/sh
# Screenshots of a document tab's go-to-page sheet and share menu, under a virtual X server.
#
#   scripts/tab-commands-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -eu
build=${1:-build}
out=${2:-$build/screenshots}
shots=$build/bin/tab_commands_screens
[ -x "$shots" ] || { echo "no $shots: build the tab_commands_screens target first" >&2; exit 1; }
mkdir -p "$out"
TAB_COMMANDS_OUT=$(realpath "$out") QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" "$shots"
ls -1 "$out"/go-to-page.png "$out"/share-menu.png
