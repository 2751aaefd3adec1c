#!/bin/sh
# Screenshots of a browser window with a home tab and three document tabs, light and dark,
# with a tab hovered and one selected.
#
#   scripts/tab-strip-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -eu
build=${1:-build}
out=${2:-$build/screenshots}
demo=$build/bin/tab_strip_demo
[ -x "$demo" ] || { echo "no $demo: build the tests first" >&2; exit 1; }
mkdir -p "$out"
for look in light dark; do
  flag=""
  [ "$look" = dark ] && flag="--dark"
  # Selected document, another document hovered.
  xvfb-run -a -s "-screen 0 1280x800x24" "$demo" $flag --select 1 --hover 2 --out "$out/tabs-$look-hover.png"
  # The home tab selected, the last document loading.
  xvfb-run -a -s "-screen 0 1280x800x24" "$demo" $flag --select 0 --loading 3 --out "$out/tabs-$look-home.png"
  # A narrow window: the tabs share what is left.
  xvfb-run -a -s "-screen 0 1280x800x24" "$demo" $flag --select 3 --width 520 --out "$out/tabs-$look-narrow.png"
done
ls -1 "$out"
