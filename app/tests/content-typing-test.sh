#!/usr/bin/env bash
# The real OrloPDF under a virtual X server: in content editing a click chooses a paragraph and
# a second click puts the caret in it; Ctrl+V pastes the clipboard's text there, typed letters
# go in after it, BackSpace takes the last one back and Ctrl+Z puts it back again, and the saved
# page reads as edited.
#   content-typing-test.sh ORLOPDF-BINARY
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=content-typing-test
source "$here/app-test-session.sh" "$1"
export LANGUAGE=en
printf '%%%%MediaBox 0 0 612 792\n%%%%Font Helv Helvetica\nBT /Helv 24 Tf 72 600 Td (Hello world here) Tj ET\n' > "$work/page.txt"
mutool create -o "$work/doc.pdf" "$work/page.txt"

"$with_xvfb" 1280x800x24 bash -s "$app" "$work" "$here" "$test_name" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4
source "$3/app-test-session.sh" --helpers
export HOME="$work"
file="$work/doc.pdf"
# The end of "Hello" on the page, as poppler reads it.
hx=$(pdftotext -bbox "$file" - | python3 -c '
import re, sys
for line in sys.stdin:
    m = re.search(r"xMax=\"([\d.]+)\"[^>]*>Hello<", line)
    if m:
        print(float(m.group(1)) - 0.5)
        break')
[ -n "$hx" ] || fail "no word Hello in the fixture"
open_for_editing "$file" "$work/run.log"
# The first click chooses the paragraph; the property panel opens beside the page and moves it.
click_page 90 608
sleep 1.5
geometry=$(page_geometry)
click_page "$hx" 608
sleep 0.8
set_clipboard PASTE
sleep 0.3
xdotool key ctrl+v
sleep 0.6
xdotool type --delay 60 "XYZ"
sleep 0.4
xdotool key BackSpace
sleep 0.4
xdotool key ctrl+z
sleep 0.8
save_and_quit "$file" ""
text=$(pdftotext "$file" - | tr -s ' \n\f' ' ' | sed 's/ *$//')
[ "$text" = "HelloPASTEXYZ world here" ] || fail "pdftotext reads '$text'"
echo "$test_name: passed"
INNER
