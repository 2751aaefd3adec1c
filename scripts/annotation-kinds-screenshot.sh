#!/usr/bin/env bash
# A screenshot of OrloPDF showing a page that holds every annotation kind the kit draws itself
# (notes of each icon, the four markups, a link, a sound, ink, plain and cloudy rectangles and
# ellipses) beside lines, a polygon and a polyline drawn from their appearances.
#   scripts/annotation-kinds-screenshot.sh [OUTPUT.png] [ORLOPDF_REPORTING-BINARY]
# ROTATE=90 (or 180, 270) turns the page: notes and the sound icon stay upright.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/annotation-kinds.png}")
app=$(realpath "${2:-build/bin/OrloPDF_reporting}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

objects=()
annot() { objects+=("$1"); }
icons=(Comment Key Note Help NewParagraph Paragraph Insert)
for i in "${!icons[@]}"; do
  x=$((60 + 40 * i))
  annot "<</Type/Annot/Subtype/Text/Rect[$x 720 $((x + 20)) 740]/Name/${icons[$i]}/C[1 0.8 0]/F 4>>"
done
annot "<</Type/Annot/Subtype/Highlight/Rect[60 660 250 680]/QuadPoints[60 680 250 680 60 660 250 660]/C[1 1 0]/F 4>>"
annot "<</Type/Annot/Subtype/Underline/Rect[60 630 250 650]/QuadPoints[60 650 250 650 60 630 250 630]/C[0 0.6 0]/F 4>>"
annot "<</Type/Annot/Subtype/StrikeOut/Rect[300 660 500 680]/QuadPoints[300 680 500 680 300 660 500 660]/C[1 0 0]/F 4>>"
annot "<</Type/Annot/Subtype/Squiggly/Rect[300 630 500 650]/QuadPoints[300 650 500 650 300 630 500 630]/C[0 0 1]/F 4>>"
annot "<</Type/Annot/Subtype/Link/Rect[60 580 250 610]/BS<</W 1/S/D/D[3 2]>>/C[0 0 1]/A<</S/URI/URI(https://example.org/)>>/F 4>>"
annot "<</Type/Annot/Subtype/Sound/Rect[300 575 340 615]/F 4>>"
annot "<</Type/Annot/Subtype/Ink/Rect[380 560 560 620]/InkList[[390 570 420 610 450 575 480 612 510 570 540 605]]/BS<</W 3>>/C[0.5 0 0.8]/F 4>>"
annot "<</Type/Annot/Subtype/Square/Rect[60 420 220 530]/BS<</W 2>>/C[1 0 0]/IC[1 0.85 0.85]/F 4>>"
annot "<</Type/Annot/Subtype/Square/Rect[280 420 440 530]/BS<</W 1.5>>/C[0 0.4 1]/BE<</S/C/I 1>>/F 4>>"
annot "<</Type/Annot/Subtype/Circle/Rect[60 260 220 370]/BS<</W 2/S/D/D[6 3]>>/C[0 0.5 0]/IC[0.85 1 0.85]/F 4>>"
annot "<</Type/Annot/Subtype/Circle/Rect[280 260 440 370]/BS<</W 1.5>>/C[1 0.4 0]/IC[1 0.95 0.8]/ca 1/BE<</S/C/I 1>>/F 4>>"
form() { printf '<</Type/XObject/Subtype/Form/BBox[%s]/Length %d>> stream\n%s\nendstream' "$1" "${#2}" "$2"; }
line_ap=$(form "50 100 300 200" "0 0 0 RG 2 w 60 120 m 280 180 l S 280 180 m 268 184 l 272 172 l h 0 0 0 rg B")
poly_ap=$(form "300 80 560 220" "0.8 0 0 RG 2 w 320 100 m 540 110 l 480 200 l 360 190 l h S")
polyline_ap=$(form "50 30 560 90" "0 0.4 0.8 RG 2 w 60 40 m 160 80 l 260 45 l 360 85 l 460 40 l 550 80 l S")
# The three appearance streams follow the annotations.
first=$((10 + ${#objects[@]} + 3))
annot "<</Type/Annot/Subtype/Line/Rect[50 100 300 200]/L[60 120 280 180]/LE[/None/ClosedArrow]/BS<</W 2>>/C[0 0 0]/F 4/AP<</N $first 0 R>>>>"
annot "<</Type/Annot/Subtype/Polygon/Rect[300 80 560 220]/Vertices[320 100 540 110 480 200 360 190]/C[0.8 0 0]/F 4/AP<</N $((first + 1)) 0 R>>>>"
annot "<</Type/Annot/Subtype/PolyLine/Rect[50 30 560 90]/Vertices[60 40 160 80 260 45 360 85 460 40 550 80]/C[0 0.4 0.8]/F 4/AP<</N $((first + 2)) 0 R>>>>"
count=${#objects[@]}
{
  printf '%%PDF-1.7\n1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj\n2 0 obj <</Type/Pages/Count 1/Kids[3 0 R]>> endobj\n'
  refs=""
  for ((i = 0; i < count; i++)); do refs+="$((10 + i)) 0 R "; done
  text="BT /F1 10 Tf 60 760 Td (Every kind the kit draws itself, and lines and polygons from their appearances) Tj ET"
  printf '3 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Rotate %d/Resources<</Font<</F1 4 0 R>>>>/Contents 5 0 R/Annots[%s]>> endobj\n' "${ROTATE:-0}" "$refs"
  printf '4 0 obj <</Type/Font/Subtype/Type1/BaseFont/Helvetica>> endobj\n'
  printf '5 0 obj <</Length %d>> stream\n%s\nendstream endobj\n' "${#text}" "$text"
  for ((i = 0; i < count; i++)); do printf '%d 0 obj %s endobj\n' "$((10 + i))" "${objects[$i]}"; done
  printf '%d 0 obj %s endobj\n' "$first" "$line_ap"
  printf '%d 0 obj %s endobj\n' "$((first + 1))" "$poly_ap"
  printf '%d 0 obj %s endobj\n' "$((first + 2))" "$polyline_ap"
  printf 'trailer <</Size %d/Root 1 0 R>>\n%%%%EOF\n' "$((first + 3))"
} > "$work/raw.pdf"
qpdf "$work/raw.pdf" "$work/every-kind.pdf" || [ $? -eq 3 ]
cp "$work/every-kind.pdf" "${out%.png}.pdf"

xvfb-run -a -s "-screen 0 1280x1100x24" bash -c '
  "$1" "$2" 2> "$3/app.log" &
  pid=$!
  for _ in $(seq 150); do grep -q "first page drawn" "$3/app.log" && break; sleep 0.1; done
  sleep 2
  import -window root "$4"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
' _ "$app" "$work/every-kind.pdf" "$work" "$out"
echo "annotation-kinds-screenshot: $out"
