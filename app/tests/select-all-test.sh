#!/usr/bin/env bash
# Runs the real OrloPDF under a virtual X server on a manual of 120 pages made by the launch
# benchmark's script (chapter fonts, outline, links, page labels, object streams): Select All
# from the keyboard, then Copy, and another program reading the clipboard gets the whole
# document's text, as many words as pdftotext finds, from the first page's heading to the last
# page's. Ctrl+A is the Edit menu's Select All.
#   select-all-test.sh ORLOPDF-BINARY
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=select-all-test
source "$here/app-test-session.sh" "$1"
/usr/bin/python3 "$here/../../bench/app_launch/make-manual.py" text 120 "$work/plain.pdf" 2> /dev/null
qpdf --object-streams=generate --compress-streams=y "$work/plain.pdf" "$work/manual.pdf"
pdftotext "$work/manual.pdf" - | wc -w > "$work/expected-words"

"$with_xvfb" 1280x800x24 bash -s "$app" "$work" "$here" "$test_name" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4
source "$3/app-test-session.sh" --helpers
expected=$(cat "$work/expected-words")
[ "$expected" -gt 50000 ] || fail "pdftotext found only $expected words in the manual"

"$app" "$work/manual.pdf" 2> "$work/run1.log" &
pid=$!
wait_for "$work/run1.log" "first page drawn: manual.pdf"
sleep 1
geometry=$(page_geometry)
# A click on the page's margin gives it the keys and selects nothing.
click_page 30 400

# Copies until the clipboard holds the whole text (Select All reads the pages in the background,
# and a Copy before it is done copies nothing new), and checks it against pdftotext.
copied_words=0
copy_all() {
  for _ in $(seq 40); do
    xdotool key ctrl+c
    sleep 0.5
    timeout 20 xclip -o -selection clipboard > "$work/copied.txt" 2> /dev/null || true
    copied_words=$(wc -w < "$work/copied.txt")
    [ "$copied_words" -ge "$expected" ] && break
  done
  [ "$copied_words" = "$expected" ] || fail "$1: the clipboard has $copied_words words, pdftotext finds $expected"
  [ "$(head -1 "$work/copied.txt")" = "Chapter 1, page 1" ] \
    || fail "$1: the copy begins with '$(head -1 "$work/copied.txt")'"
  grep -qx "Chapter 3, page 120" "$work/copied.txt" || fail "$1: the copy has no heading of the last page"
}

xdotool key ctrl+a
copy_all "Select All"

# Another program takes the clipboard over; Select All and Copy again give it the text back.
set_clipboard elsewhere
click_page 30 400
xdotool key ctrl+a
copy_all "Select All again"

kill -TERM "$pid"
wait "$pid" || fail "the app did not quit cleanly"
INNER
