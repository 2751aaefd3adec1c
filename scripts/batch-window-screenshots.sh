#!/bin/sh
# Screenshots of the batch window: Convert with three rows in different states, images to PDF
# (its recognition block open, row pictures, a hovered row's delete button and a warning tip),
# the empty drop area and Batch Remove, light and dark.
#
#   scripts/batch-window-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -eu
build=${1:-build}
out=${2:-$build/screenshots}
demo=$build/bin/batch_window_demo
[ -x "$demo" ] || { echo "no $demo: build the tests first" >&2; exit 1; }
mkdir -p "$out"
for look in light dark; do
  flag=""
  [ "$look" = dark ] && flag="--dark"
  for screen in convert images empty remove; do
    xvfb-run -a -s "-screen 0 1280x800x24" "$demo" $flag --screen "$screen" --out "$out/batch-$screen-$look.png"
  done
done
ls -1 "$out"
