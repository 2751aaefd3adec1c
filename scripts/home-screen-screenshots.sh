#!/bin/sh
# Screenshots of the whole home screen: 1280x800 and 900x700, light and dark, with eight quick
# tools expanded and collapsed, the cards and the carousel, and the quick-tool chooser; then the
# real app's home tab under Xvfb.
#
#   scripts/home-screen-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -eu
build=${1:-build}
out=${2:-$build/screenshots}
demo=$build/bin/home_screen_demo
app=$build/bin/OrloPDF
[ -x "$demo" ] || { echo "no $demo: build home_screen_demo first" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%%%%MediaBox 0 0 595 842\n%%%%Font F1 Helvetica\nBT /F1 40 Tf 40 700 Td (Report) Tj ET\n' > "$work/page.txt"
mutool create -o "$work/Annual report.pdf" "$work/page.txt"
cp "$work/Annual report.pdf" "$work/Plan.pdf"
for look in light dark; do
  for size in 1280x800 900x700; do
    for mode in expanded collapsed; do
      HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config-$look-$size-$mode" \
        xvfb-run -a -s "-screen 0 1400x1000x24" "$demo" "$look" "$mode" "$size" "$out/home-screen-$mode-$size-$look.png" \
        "$work/Annual report.pdf" "$work/Plan.pdf"
    done
  done
  HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config-$look-chooser" \
    xvfb-run -a -s "-screen 0 1400x1000x24" "$demo" "$look" chooser 1280x800 "$out/home-screen-chooser-$look.png"
done
# The real app: its first window shows the home tab.
if [ -x "$app" ]; then
  HOME="$work/apphome" XDG_CONFIG_HOME="$work/apphome/config" XDG_DATA_HOME="$work/apphome/data" \
    xvfb-run -a -s "-screen 0 1280x800x24" sh -c "
      '$app' & pid=\$!
      sleep 8
      import -window root '$out/home-screen-app-1280x800.png'
      kill \$pid; wait \$pid 2>/dev/null || true"
fi
ls -1 "$out"/home-screen-*.png
