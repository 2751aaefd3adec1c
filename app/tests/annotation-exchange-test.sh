#!/usr/bin/env bash
# Drives the real OrloPDF under a virtual X server through the annotation list's exchange, as a
# user does it: the annotations of a file are exported as XFDF from the list's menu, a copy of
# the file without them imports that XFDF and is saved; qpdf then reads the same kinds and
# rectangles on the same pages in both files.
#   annotation-exchange-test.sh ORLOPDF-BINARY
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=annotation-exchange-test
source "$here/app-test-session.sh" "$1"
# The steps find the app's questions and windows by their English texts; numbers and dates keep
# the locale the test runs under.
export LANGUAGE=en

# Two pages: a square and a note on the first, a highlight on the second; the same pages bare.
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
def pdf(pages):
    objects = ["<< /Type /Catalog /Pages 2 0 R >>"]
    first_annotation = 3 + len(pages)
    kids = " ".join("%d 0 R" % (3 + i) for i in range(len(pages)))
    objects.append("<< /Type /Pages /Count %d /Kids [%s] >>" % (len(pages), kids))
    annotations = []
    for i, listed in enumerate(pages):
        refs = []
        for a in listed:
            refs.append("%d 0 R" % (first_annotation + len(annotations)))
            annotations.append(a.replace("@P", "%d 0 R" % (3 + i)))
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [%s] >>" % " ".join(refs))
    objects += annotations
    text = "%PDF-1.7\n"
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(text))
        text += "%d 0 obj %s endobj\n" % (number, body)
    xref = len(text)
    text += "xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    text += "".join("%010d 00000 n \n" % o for o in offsets)
    text += "trailer << /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return text
annotated = [
    ["<< /Type /Annot /Subtype /Square /Rect [100 500 250 600] /C [1 0 0] /Contents (a box) /P @P >>",
     "<< /Type /Annot /Subtype /Text /Rect [300 700 320 720] /C [1 1 0] /Contents (a note) /T (Ann) /P @P >>"],
    ["<< /Type /Annot /Subtype /Highlight /Rect [72 690 300 710] /QuadPoints [72 710 300 710 72 690 300 690] "
     "/C [1 1 0] /P @P >>"],
]
open(work + "/annotated.pdf", "w").write(pdf(annotated))
open(work + "/bare.pdf", "w").write(pdf([[], []]))
PY
# Each page's annotations as qpdf reads them: kind and rectangle (to half a point), pop-ups left out.
cat > "$work/annotations.py" <<'PY'
import json, subprocess, sys
out = subprocess.run(["qpdf", "--json", "--json-key=pages", "--json-key=qpdf", sys.argv[1]],
                     capture_output=True, text=True, check=True).stdout
data = json.loads(out)
objects = data["qpdf"][1]
def resolve(v):
    return objects.get("obj:" + v, {}).get("value") if isinstance(v, str) and v.endswith(" R") else v
pages = []
for page in data["pages"]:
    found = []
    for ref in resolve(resolve(page["object"]).get("/Annots", [])) or []:
        a = resolve(ref)
        if a.get("/Subtype") == "/Popup":
            continue
        rect = [round(float(resolve(x)) * 2) / 2 for x in resolve(a["/Rect"])]
        found.append("%s %s" % (a.get("/Subtype"), " ".join("%g" % r for r in rect)))
    pages.append(sorted(found))
print(json.dumps(pages))
PY
[ "$(python3 "$work/annotations.py" "$work/bare.pdf")" = "[[], []]" ] || { echo "$test_name: the bare fixture has annotations" >&2; exit 1; }

"$with_xvfb" 1280x800x24 bash -s "$app" "$work" "$here" "$test_name" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4
source "$3/app-test-session.sh" --helpers
runs=0
launch() {
  runs=$((runs + 1))
  "$app" "$1" 2> "$work/run$runs.log" &
  pid=$!
  wait_for "$work/run$runs.log" "first page drawn: $(basename "$1")"
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$(visible | head -1)")"
}
click_window() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.8; }
wait_prompt() {
  for _ in $(seq 100); do [ "$(prompts)" -gt 0 ] && { sleep 0.5; return 0; }; sleep 0.1; done
  fail "no file panel ($1)"
}
# Types a full path into the file panel that has the keys, and takes it.
answer_panel() {
  wait_prompt "$2"
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key Return
  sleep 1
}
# The annotation list in the left pane, then an entry of its header's "more" menu, which opens
# centred beside the button: Import Annotations is its third entry, Export Annotations the fourth.
list_menu() {
  click_window 23 357   # the annotation list's button on the sidebar strip
  sleep 1
  click_window 292 155  # the list's "more" button
  click_window 372 "$1"
}
quit_app() {
  kill -TERM "$pid"
  wait "$pid" || true
  pid=
}

# Exported from the annotated file.
launch "$work/annotated.pdf"
list_menu 172
answer_panel "$work/notes.xfdf" "export"
for _ in $(seq 50); do [ -s "$work/notes.xfdf" ] && break; sleep 0.1; done
[ -s "$work/notes.xfdf" ] || fail "the export wrote nothing"
grep -q "<annots" "$work/notes.xfdf" || fail "the export is no XFDF: $(head -c 300 "$work/notes.xfdf")"
quit_app

# Imported into the bare copy and saved with Ctrl+S.
cp "$work/bare.pdf" "$work/copy.pdf"
launch "$work/copy.pdf"
list_menu 136
answer_panel "$work/notes.xfdf" "import"
save_and_wait "$work/copy.pdf"
quit_app
qpdf --check "$work/copy.pdf" > /dev/null || fail "the saved copy does not pass qpdf --check"
expected=$(python3 "$work/annotations.py" "$work/annotated.pdf")
found=$(python3 "$work/annotations.py" "$work/copy.pdf")
[ "$found" = "$expected" ] || fail "the saved copy holds $found, not $expected"
INNER
echo "annotation-exchange-test: passed"
