#!/usr/bin/env bash
# Drives the real OrloPDF under a virtual X server over a ticked check box whose "Yes"
# appearance draws nothing, in a form that asks for appearances (/NeedAppearances): the window
# shows the tick, as for a check box without appearances.
#   check-box-appearance-test.sh ORLOPDF-BINARY
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=check-box-appearance-test
source "$here/app-test-session.sh" "$1"
# The box lies above the middle of the screen, where page_geometry looks for the page.
python3 - "$work/form.pdf" <<'PY'
import sys
objects = [
    "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /NeedAppearances true >> >>",
    "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>",
    "<< /Type /Annot /Subtype /Widget /FT /Btn /T (agree) /V /Yes /AS /Yes /Rect [100 650 160 710] "
    "/DA (/ZaDb 0 Tf 0 g) /F 4 /P 3 0 R /AP << /N << /Yes 5 0 R /Off 6 0 R >> >> >>",
    "<< /Type /XObject /Subtype /Form /BBox [0 0 60 60] /Length 0 >> stream\n\nendstream",
    "<< /Type /XObject /Subtype /Form /BBox [0 0 60 60] /Length 0 >> stream\n\nendstream",
]
text = "%PDF-1.7\n"
offsets = []
for number, body in enumerate(objects, 1):
    offsets.append(len(text))
    text += "%d 0 obj %s endobj\n" % (number, body)
xref = len(text)
text += "xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
text += "".join("%010d 00000 n \n" % o for o in offsets)
text += "trailer << /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
open(sys.argv[1], "w").write(text)
PY

"$with_xvfb" 1280x800x24 bash -s "$app" "$work" "$here" "$test_name" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4
source "$3/app-test-session.sh" --helpers
"$app" "$work/form.pdf" 2> "$work/run1.log" &
pid=$!
wait_for "$work/run1.log" "first page drawn: form.pdf"
# The thumbnails pane comes up beside the page a moment later and moves it.
sleep 2
geometry=$(page_geometry)
read -r left top scale <<< "$geometry"
# The dark share of the box's inside on the screen: the tick, or nothing.
dark=$(convert "$work/shot.png" -crop "$(python3 -c "s=$scale; print('%dx%d+%d+%d' % (50*s, 50*s, $left+105*s, $top+(792-705)*s))")" \
  -colorspace gray -threshold 50% -format '%[fx:1-mean]' info:)
kill -TERM "$pid"
wait "$pid" || true
pid=
python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0.03 else 1)" "$dark" \
  || fail "the ticked box is not drawn ticked: $dark of its inside dark"
INNER
echo "check-box-appearance-test: passed"
