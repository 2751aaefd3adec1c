#!/bin/sh
# Screenshots of the sidebar's AI pane with a conversation of every message kind, of its function
# list and of the AI tools window, light and dark.
#
#   scripts/ai-tools-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -eu
build=${1:-build}
out=${2:-$build/screenshots}
demo=$build/bin/ai_chat_demo
[ -x "$demo" ] || { echo "no $demo: build the tests first" >&2; exit 1; }
mkdir -p "$out"
for look in light dark; do
  flag=""
  [ "$look" = dark ] && flag="--dark"
  for screen in pane top functions window window-file; do
    xvfb-run -a -s "-screen 0 1280x1000x24" "$demo" $flag --screen "$screen" --out "$out/ai-$screen-$look.png"
  done
done
ls -1 "$out" | grep '^ai-'
