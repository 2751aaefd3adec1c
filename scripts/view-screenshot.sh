#!/bin/sh
# Screenshots of the kit's page view: a generated fixture in continuous mode at 100% and 200%.
# Usage: scripts/view-screenshot.sh [BUILD_DIR] [OUT_DIR] [RENDER_MODE]
# Render mode 2 shows the pages through the GPU page view (OpenGL under Xvfb's Mesa, else software).
set -eu
build=${1:-build}
out=${2:-$build/view-screenshots}
mode=${3:-0}
export KIT_VIEW_RENDER_MODE=$mode
suffix=; [ "$mode" -eq 0 ] || suffix="-mode$mode"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Three pages of text in several sizes, written loosely and laid out by qpdf. The first page
# carries a highlight over its small print, a square, a free-text note and a text field, each
# with its own appearance.
{
  printf '%%PDF-1.7\n1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj\n'
  printf '2 0 obj <</Type/Pages/Count 3/Kids[4 0 R 6 0 R 8 0 R]>> endobj\n'
  printf '3 0 obj <</Type/Font/Subtype/Type1/BaseFont/Helvetica>> endobj\n'
  for i in 1 2 3; do
    page=$((2 + 2 * i)); content=$((page + 1))
    text="BT /F1 28 Tf 72 700 Td (Page $i of the fixture) Tj /F1 12 Tf 0 -40 Td (Small print: the quick brown fox jumps over the lazy dog.) Tj /F1 8 Tf 0 -20 Td (Eight points: 0123456789 abcdefghijklmnopqrstuvwxyz) Tj ET 72 72 468 560 re S"
    annots=; [ "$i" -eq 1 ] && annots='/Annots[10 0 R 11 0 R 12 0 R 13 0 R]'
    printf '%d 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Resources<</Font<</F1 3 0 R>>>>/Contents %d 0 R%s>> endobj\n' "$page" "$content" "$annots"
    printf '%d 0 obj <</Length %d>> stream\n%s\nendstream endobj\n' "$content" "${#text}" "$text"
  done
  printf '10 0 obj <</Type/Annot/Subtype/Highlight/Rect[70 655 400 673]/QuadPoints[70 673 400 673 70 655 400 655]/C[1 1 0]/F 4/AP<</N 14 0 R>>>> endobj\n'
  printf '11 0 obj <</Type/Annot/Subtype/Square/Rect[100 400 250 520]/C[1 0 0]/IC[0.9 0.9 1]/F 4/AP<</N 15 0 R>>>> endobj\n'
  printf '12 0 obj <</Type/Annot/Subtype/FreeText/Rect[300 400 520 460]/DA(/F1 14 Tf 0 0 1 rg)/Contents(A free-text note)/F 4/AP<</N 16 0 R>>>> endobj\n'
  printf '13 0 obj <</Type/Annot/Subtype/Widget/FT/Tx/T(name)/V(Field value)/Rect[100 300 400 330]/F 4/AP<</N 17 0 R>>>> endobj\n'
  form() {  # object, box width, box height, content
    printf '%d 0 obj <</Type/XObject/Subtype/Form/BBox[0 0 %d %d]/Resources<</Font<</F1 3 0 R>>>>/Length %d>> stream\n%s\nendstream endobj\n' \
      "$1" "$2" "$3" "${#4}" "$4"
  }
  form 14 330 18 '1 1 0 rg 0 0 330 18 re f'
  form 15 150 120 '0.9 0.9 1 rg 1 0 0 RG 3 w 1.5 1.5 147 117 re B'
  form 16 220 60 '0 0 1 RG 1 w 0.5 0.5 219 59 re S BT 0 0 1 rg /F1 14 Tf 8 24 Td (A free-text note) Tj ET'
  form 17 300 30 '0.95 0.95 0.95 rg 0 0 300 30 re f 0 g 0.5 w 0.25 0.25 299.5 29.5 re S BT /F1 12 Tf 6 10 Td (Field value) Tj ET'
  printf 'trailer <</Size 18/Root 1 0 R>>\n%%%%EOF\n'
} > "$work/raw.pdf"
qpdf "$work/raw.pdf" "$work/fixture.pdf" || [ $? -eq 3 ]
for scale in 1 2; do
  xvfb-run -a -s "-screen 0 1280x1100x24" "$build/bin/kit_view_demo" "$work/fixture.pdf" "$scale" \
    "$out/view-continuous-${scale}00$suffix.png" 900 1000
done
# Page 3 after the first page is drawn, so that it is drawn by the platform page's renderer.
xvfb-run -a -s "-screen 0 1280x1100x24" "$build/bin/kit_view_demo" "$work/fixture.pdf" 2 \
  "$out/view-continuous-200-page3$suffix.png" 900 1000 2
echo "screenshots in $out"
