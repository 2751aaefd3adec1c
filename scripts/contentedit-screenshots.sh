#!/bin/sh
# Screenshots of the content-editing panels beside a page in content editing: the text and the
# image panel, light and dark, with areas selected and with none.
# Usage: scripts/contentedit-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -eu
build=${1:-build}
out=${2:-$build/contentedit-screenshots}
mkdir -p "$out"
for kind in text image; do
  for look in light dark; do
    for selection in selected empty; do
      xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/contentedit_panels_demo" \
        "$kind" "$look" "$selection" "$out/$kind-$look-$selection.png"
    done
  done
done
echo "screenshots in $out"
