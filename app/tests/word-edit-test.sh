#!/usr/bin/env bash
# Drives the real OrloPDF under a virtual X server through a one-word text edit, as a user makes
# it: on the Edit strip a click chooses the line, a double click picks the word "brave" and typing
# "happy" replaces it; Ctrl+S saves. pdftotext reads the new line, qpdf --check passes, and the
# file grows by no more than the few letters need: once in a standard font the file does not
# embed, once in a subset font that lacks letters of the new word (no whole face is embedded).
#   word-edit-test.sh ORLOPDF-BINARY
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=word-edit-test
source "$here/app-test-session.sh" "$1"
export LANGUAGE=en
printf '%%%%MediaBox 0 0 612 792\n%%%%Font F1 Helvetica\nBT /F1 28 Tf 72 700 Td (Hello brave world) Tj ET\n' > "$work/page.txt"
mutool create -o "$work/standard.pdf" "$work/page.txt"
# Ghostscript cuts the embedded face down to the letters of "Hello brave world": no h, p or y.
printf '%%%%MediaBox 0 0 612 792\n%%%%Font F1 /usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf\nBT /F1 28 Tf 72 700 Td (Hello brave world) Tj ET\n' > "$work/page.txt"
mutool create -o "$work/full.pdf" "$work/page.txt"
gs -q -o "$work/subset.pdf" -sDEVICE=pdfwrite "$work/full.pdf"

"$with_xvfb" 1280x800x24 bash -s "$app" "$work" "$here" "$test_name" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4
source "$3/app-test-session.sh" --helpers
runs=0
# The centre of the word "brave" in page points (y up), from pdftotext's boxes.
word_centre() {
  pdftotext -bbox "$1" - | python3 -c '
import re, sys
for line in sys.stdin:
    m = re.search(r"xMin=\"([\d.]+)\" yMin=\"([\d.]+)\" xMax=\"([\d.]+)\" yMax=\"([\d.]+)\">brave<", line)
    if m:
        x0, y0, x1, y1 = map(float, m.groups())
        print((x0 + x1) / 2, 792 - (y0 + y1) / 2)
        break'
}
edit_word() {
  local name=$1 file="$work/$1.pdf"
  local size_before fonts_before
  size_before=$(stat -c %s "$file")
  fonts_before=$(pdffonts "$file" | tail -n +3 | wc -l)
  read -r wx wy <<< "$(word_centre "$file")"
  [ -n "$wx" ] || fail "$name: no word 'brave' in the fixture"
  runs=$((runs + 1))
  open_for_editing "$file" "$work/run$runs.log"
  # The first click chooses the line; the property panel opens beside the page and moves it.
  click_page "$wx" "$wy"
  sleep 1.5
  geometry=$(page_geometry)
  xdotool mousemove $(at "$wx" "$wy") click --repeat 2 --delay 80 1
  sleep 1
  xdotool type --delay 60 "happy"
  sleep 0.8
  save_and_quit "$file" "$name: "
  local text
  text=$(pdftotext "$file" - | tr -s ' \n\f' ' ' | sed 's/ *$//')
  [ "$text" = "Hello happy world" ] || fail "$name: pdftotext reads '$text'"
  local size_after
  size_after=$(stat -c %s "$file")
  # A whole DejaVu face is some 700 KB; the new letters take a few KB at most.
  [ "$size_after" -le $((size_before + 40000)) ] ||
    fail "$name: the file grew from $size_before to $size_after bytes: $(pdffonts "$file" | tail -n +3 | tr -s ' ' | tr '\n' ';')"
  # Any font the edit added is a subset.
  pdffonts "$file" | tail -n +3 | awk '$(NF-4) == "yes" && $(NF-3) == "no" { bad = 1 } END { exit bad }' ||
    fail "$name: a whole face is embedded: $(pdffonts "$file" | tail -n +3 | tr -s ' ' | tr '\n' ';')"
  echo "$name: $size_before -> $size_after bytes, $fonts_before -> $(pdffonts "$file" | tail -n +3 | wc -l) fonts"
}
edit_word standard
edit_word subset
INNER
echo "word-edit-test: passed"
