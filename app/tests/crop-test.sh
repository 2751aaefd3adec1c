#!/usr/bin/env bash
# Drives the real OrloPDF under a virtual X server through cropping, as a user does it: Edit →
# Crop shows the page's crop preview and the crop panel, a left margin typed into the panel and
# Apply crop the page, and the saved file has the chosen /CropBox and passes qpdf --check.
#   crop-test.sh ORLOPDF-BINARY
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=crop-test
source "$here/app-test-session.sh" "$1"
export LANGUAGE=en
printf '%%%%MediaBox 0 0 612 792\n%%%%Font F1 Helvetica\nBT /F1 28 Tf 72 700 Td (Crop page) Tj ET\n' > "$work/page.txt"
mutool create -o "$work/doc.pdf" "$work/page.txt"

"$with_xvfb" 1280x800x24 bash -s "$app" "$work" "$here" "$test_name" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4
source "$3/app-test-session.sh" --helpers
file="$work/doc.pdf"
"$app" "$file" 2> "$work/run1.log" &
pid=$!
wait_for "$work/run1.log" "first page drawn: doc.pdf"
# The toolbar is set up on a later turn of the event loop than the first page.
sleep 2
eval "$(xdotool getwindowgeometry --shell "$(visible | head -1)")"
crop_box() {
  qpdf --qdf --object-streams=disable "$file" "$work/plain.pdf"
  grep -a -A5 '/CropBox' "$work/plain.pdf" | tr -s ' \n' ' ' | sed 's/ *\/MediaBox.*//; s/^ *//; s/ *$//'
}

click_window 366 75    # the Edit tab
click_window -23 115   # the strip's overflow
click_window $((WIDTH + 16)) 151  # Crop
sleep 2
# Crop mode opens the properties panel by itself.
click_window -209 350  # the left margin
xdotool key ctrl+a
xdotool type --delay 20 50
xdotool key Return
sleep 0.8
click_window -133 484  # Apply
sleep 1
xdotool key ctrl+s
# The save is done once the file holds the crop, read as a reader does (an update may pack its
# objects); a loaded machine takes its time.
saved() { qpdf --qdf --object-streams=disable "$file" - 2>/dev/null | grep -aq '/CropBox'; }
for _ in $(seq 300); do saved && break; sleep 0.1; done
sleep 0.5
kill -TERM "$pid"
wait "$pid" || fail "the app did not quit cleanly"
pid=
qpdf --check "$file" > /dev/null || fail "the cropped file does not pass qpdf --check"
[ "$(crop_box)" = "/CropBox [ 50 0 612 792 ]" ] || fail "the saved page has '$(crop_box)', not a crop 50 points from the left"
INNER
echo "crop-test: passed"
