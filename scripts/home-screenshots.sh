#!/bin/sh
# Screenshots of the home tab's recent entries: thumbnails, the list and the folders, in the
# light and the dark look, on generated documents (portrait, landscape, a long name, a locked one).
#
#   scripts/home-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -eu
build=${1:-build}
out=${2:-$build/screenshots}
demo=$build/bin/home_view_demo
[ -x "$demo" ] || { echo "no $demo: build home_view_demo first" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
page() {
  printf '%%%%MediaBox 0 0 %s %s\n%%%%Font F1 Helvetica\nBT /F1 40 Tf 40 %s Td (%s) Tj ET\n1 0 0 rg 40 40 120 160 re f\n0 0 1 RG 6 w 20 20 %s %s re S\n' \
    "$1" "$2" "$(($2 - 80))" "$3" "$(($1 - 40))" "$(($2 - 40))" > "$work/page.txt"
  mutool create -o "$4" "$work/page.txt"
}
page 595 842 "Top of page" "$work/Annual report.pdf"
page 842 595 "Landscape" "$work/Wide plan.pdf"
page 612 792 "Letter" "$work/A document with a very long name that cannot fit on its card.pdf"
page 400 400 "Square" "$work/square.pdf"
qpdf --encrypt secret secret 256 -- "$work/square.pdf" "$work/Locked.pdf"
for look in light dark; do
  for kind in thumbs list folders; do
    HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config-$look-$kind" \
      xvfb-run -a -s "-screen 0 1280x900x24" "$demo" "$kind" "$look" "$out/home-$kind-$look.png" \
      "$work/Annual report.pdf" "$work/Wide plan.pdf" \
      "$work/A document with a very long name that cannot fit on its card.pdf" "$work/Locked.pdf" "$work/square.pdf"
  done
done
ls -1 "$out"/home-*.png
