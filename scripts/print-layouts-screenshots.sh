#!/bin/sh
# Screenshots of the booklet, several-pages-per-sheet and poster windows with their previews,
# on a generated document of seven pages.
#
#   scripts/print-layouts-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -eu
build=${1:-build}
out=${2:-$build/screenshots}
demo=$build/bin/print_layouts_demo
[ -x "$demo" ] || { echo "no $demo: build print_layouts_demo first" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
set --
for n in 1 2 3 4 5 6 7; do
  printf '%%%%MediaBox 0 0 595 842\n%%%%Font F1 Helvetica\nBT /F1 48 Tf 60 740 Td (Page %s) Tj ET\n0 0 1 RG 4 w 40 40 515 762 re S\n' "$n" > "$work/p$n.txt"
  set -- "$@" "$work/p$n.txt"
done
mutool create -o "$work/seven.pdf" "$@"
for kind in booklet multiple poster; do
  xvfb-run -a -s "-screen 0 1280x900x24" "$demo" "$kind" "$work/seven.pdf" "$out/print-$kind.png"
done
ls -1 "$out"/print-*.png
