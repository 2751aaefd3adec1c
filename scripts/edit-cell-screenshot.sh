#!/bin/sh
# Screenshots of a page in content editing: a selected paragraph with its highlight and caret at
# 100% and 200% and on a page turned by 90 degrees, and a picture rectangle in crop mode.
# Usage: scripts/edit-cell-screenshot.sh [BUILD_DIR] [OUT_DIR]
set -eu
build=${1:-build}
out=${2:-$build/edit-cell-screenshots}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fixture() {  # file, rotation
  text="BT /F1 14 Tf 16 TL 72 700 Td (A paragraph of the fixture, set in fourteen points,) Tj (wrapped over three lines so that a selection spans) ' (the width of the text block.) ' ET 0.2 0.5 0.8 rg 72 120 300 200 re f"
  {
    printf '%%PDF-1.7\n1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj\n'
    printf '2 0 obj <</Type/Pages/Count 1/Kids[4 0 R]>> endobj\n'
    printf '3 0 obj <</Type/Font/Subtype/Type1/BaseFont/Helvetica>> endobj\n'
    printf '4 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Rotate %d/Resources<</Font<</F1 3 0 R>>>>/Contents 5 0 R>> endobj\n' "$2"
    printf '5 0 obj <</Length %d>> stream\n%s\nendstream endobj\n' "${#text}" "$text"
    printf 'trailer <</Size 6/Root 1 0 R>>\n%%%%EOF\n'
  } > "$work/raw.pdf"
  qpdf "$work/raw.pdf" "$1" || [ $? -eq 3 ]
}
fixture "$work/upright.pdf" 0
fixture "$work/turned.pdf" 90
shot() { xvfb-run -a -s "-screen 0 1280x1100x24" "$build/bin/kit_editcell_demo" "$@"; }
shot "$work/upright.pdf" 1 "$out/edit-text-100.png" text
shot "$work/upright.pdf" 2 "$out/edit-text-200.png" text
shot "$work/turned.pdf" 1 "$out/edit-text-rotated90.png" text
shot "$work/upright.pdf" 1 "$out/edit-crop-100.png" crop
echo "screenshots in $out"
