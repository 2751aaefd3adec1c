#!/usr/bin/env bash
# Drives the real OrloPDF under a virtual X server through a list box, as a user chooses in it:
# one click on a row of the list chooses that row; saved with Ctrl+S, qpdf reads it as the
# field's value.
#   list-box-test.sh ORLOPDF-BINARY
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=list-box-test
source "$here/app-test-session.sh" "$1"
# One page with a list box of four options in 20-point text, rows of about 28.6 points from the
# field's top edge at 770, above the middle of the screen where page_geometry looks.
python3 - "$work/form.pdf" <<'PY'
import sys
objects = [
    "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /DA (/Helv 0 Tf 0 g) "
    "/DR << /Font << /Helv 5 0 R >> >> >> >>",
    "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>",
    "<< /Type /Annot /Subtype /Widget /FT /Ch /T (fruit) /Opt [(Apple) (Banana) (Cherry) (Damson)] /V (Apple) "
    "/Rect [100 620 300 770] /DA (/Helv 20 Tf 0 g) /MK << /BC [0 0 0] >> /F 4 /P 3 0 R >>",
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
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
form="$work/form.pdf"
value_of() {
  qpdf --json --json-key=acroform "$form" | python3 -c '
import json, sys
for f in json.load(sys.stdin)["acroform"]["fields"]:
    if f["fullname"] == sys.argv[1]:
        print(f["value"])' "$1"
}
"$app" "$form" 2> "$work/run1.log" &
pid=$!
wait_for "$work/run1.log" "first page drawn: form.pdf"
# The thumbnails pane comes up beside the page a moment later and moves it.
sleep 2
geometry=$(page_geometry)
# One click on the third row, "Cherry"; a click beside the field ends the choice.
click_page 200 698
sleep 0.5
click_page 450 200
save_and_wait "$form"
kill -TERM "$pid"
wait "$pid" || true
pid=
value=$(value_of fruit)
[ "$value" = "u:Cherry" ] || fail "one click on the third row left the list box at $value, not u:Cherry"
qpdf --check "$form" > /dev/null || fail "the saved form does not pass qpdf --check"
INNER
echo "list-box-test: passed"
