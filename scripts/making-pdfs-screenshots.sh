#!/bin/sh
# Screenshots of the windows that make PDFs: the New From Web Page sheet with an address typed
# and with a local HTML file chosen, and the scanner window over SANE's test scanners, light and
# dark.
#
#   scripts/making-pdfs-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -eu
build=${1:-build}
out=${2:-$build/screenshots}
demo=$build/bin/making_pdfs_demo
[ -x "$demo" ] || { echo "no $demo: build the tests first" >&2; exit 1; }
mkdir -p "$out"
for look in light dark; do
  flag=""
  [ "$look" = dark ] && flag="--dark"
  for screen in web webfile scanner; do
    xvfb-run -a -s "-screen 0 1280x800x24" "$demo" $flag --screen "$screen" --out "$out/making-$screen-$look.png"
  done
done
ls -1 "$out"
