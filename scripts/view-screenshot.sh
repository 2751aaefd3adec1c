#!/bin/sh
# Screenshots of the kit's page view: a generated fixture in continuous mode at 100% and 200%.
# Usage: scripts/view-screenshot.sh [BUILD_DIR] [OUT_DIR]
set -eu
build=${1:-build}
out=${2:-$build/view-screenshots}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Three pages of text in several sizes, written loosely and laid out by qpdf.
{
  printf '%%PDF-1.7\n1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj\n'
  printf '2 0 obj <</Type/Pages/Count 3/Kids[4 0 R 6 0 R 8 0 R]>> endobj\n'
  printf '3 0 obj <</Type/Font/Subtype/Type1/BaseFont/Helvetica>> endobj\n'
  for i in 1 2 3; do
    page=$((2 + 2 * i)); content=$((page + 1))
    text="BT /F1 28 Tf 72 700 Td (Page $i of the fixture) Tj /F1 12 Tf 0 -40 Td (Small print: the quick brown fox jumps over the lazy dog.) Tj /F1 8 Tf 0 -20 Td (Eight points: 0123456789 abcdefghijklmnopqrstuvwxyz) Tj ET 72 72 468 560 re S"
    printf '%d 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Resources<</Font<</F1 3 0 R>>>>/Contents %d 0 R>> endobj\n' "$page" "$content"
    printf '%d 0 obj <</Length %d>> stream\n%s\nendstream endobj\n' "$content" "${#text}" "$text"
  done
  printf 'trailer <</Size 10/Root 1 0 R>>\n%%%%EOF\n'
} > "$work/raw.pdf"
qpdf "$work/raw.pdf" "$work/fixture.pdf" || [ $? -eq 3 ]
for scale in 1 2; do
  xvfb-run -a -s "-screen 0 1280x1100x24" "$build/bin/kit_view_demo" "$work/fixture.pdf" "$scale" \
    "$out/view-continuous-${scale}00.png" 900 1000
done
# Page 3 after the first page is drawn, so that it is drawn by the platform page's renderer.
xvfb-run -a -s "-screen 0 1280x1100x24" "$build/bin/kit_view_demo" "$work/fixture.pdf" 2 \
  "$out/view-continuous-200-page3.png" 900 1000 2
echo "screenshots in $out"
