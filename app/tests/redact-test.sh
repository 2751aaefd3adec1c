#!/usr/bin/env bash
# Drives the real OrloPDF under a virtual X server through redaction, as a user does it: a mark
# dragged over a line is saved unapplied; "Save as new file", confirmed, writes a redacted copy and leaves
# the open document and its file as they were; applied, the mark shows filled on the screen, is
# for good (Ctrl+Z brings nothing back) and, saved, the line is gone for pdftotext, the mark is
# gone from the file, its area is filled for pdftoppm, the rest of the page draws as before and
# qpdf --check passes.
#   redact-test.sh ORLOPDF-BINARY
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=redact-test
source "$here/app-test-session.sh" "$1"
# The steps find the app's questions and windows by their English texts; numbers and dates keep
# the locale the test runs under.
export LANGUAGE=en
printf '%%%%MediaBox 0 0 612 792\n%%%%Font F1 Helvetica\nBT /F1 28 Tf 72 700 Td (Secret plan) Tj ET\nBT /F1 28 Tf 72 250 Td (Open words) Tj ET\n' \
  > "$work/page.txt"
mutool create -o "$work/original.pdf" "$work/page.txt"

"$with_xvfb" 1280x800x24 bash -s "$app" "$work" "$here" "$test_name" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4
source "$3/app-test-session.sh" --helpers
file="$work/doc.pdf"
cp "$work/original.pdf" "$file"
runs=0
launch() {
  runs=$((runs + 1))
  open_app "$file" "$work/run$runs.log"
}
enter_redaction() {
  click_window 683 74   # the Protect tab
  click_window 186 114  # Redact
  # Redaction's two steps are explained on entering until the user says not again: OK.
  for _ in $(seq 20); do [ "$(prompts)" -gt 0 ] && break; sleep 0.1; done
  if [ "$(prompts)" -gt 0 ]; then
    wait_prompt "the two steps of redaction"
    xdotool key Return
    sleep 0.3
  fi
  # The thumbnails pane comes up beside the page a moment later and moves it: the page is
  # measured once it stands still on the screen.
  local previous=
  geometry=$(page_geometry)
  for _ in $(seq 40); do
    [ "$geometry" = "$previous" ] && break
    previous=$geometry
    sleep 0.3
    geometry=$(page_geometry)
  done
  [ "$geometry" = "$previous" ] || fail "the page did not come to rest after entering redaction"
  # The page's top, found upwards from the middle: the redaction bar leaves white above it.
  local left top scale
  read -r left top scale <<< "$geometry"
  top=$(convert "$work/shot.png" -depth 8 ppm:- | python3 -c '
import sys
data = sys.stdin.buffer.read()
parts = data.split(b"\n", 3)
w, h = map(int, parts[1].split()); px = parts[3]
x = int(float(sys.argv[1]) + 300 * float(sys.argv[2]))
y = h // 2
while y > 0 and px[((y - 1) * w + x) * 3] == 255 and px[((y - 1) * w + x) * 3 + 1] == 255:
    y -= 1
print(y)' "$left" "$scale")
  geometry="$left $top $scale"
}
# Waits for a question to come up and take the keyboard, so that the keys typed next reach it.
wait_prompt() {
  local focused
  for _ in $(seq 200); do
    if [ "$(prompts)" -gt 0 ]; then
      focused=$(xdotool getwindowfocus 2>/dev/null || true)
      [ -n "$focused" ] && xprop -id "$focused" _NET_WM_WINDOW_TYPE 2>/dev/null | has _NET_WM_WINDOW_TYPE_DIALOG \
        && return 0
    fi
    sleep 0.1
  done
  fail "no question took the keyboard ($1)"
}
# Asks to apply the marks with the redaction toolbar's Apply.
ask_apply() { click_window -114 74; wait_prompt "apply"; }
save_and_close() {
  local closed
  closed=$(grep -cF "tab closed: doc.pdf" "$work/run$runs.log" || true)
  xdotool mousemove $((X + 152)) $((Y + menu_bar_height + 20)) click 2
  wait_prompt "save on close"
  xdotool key Return
  for _ in $(seq 200); do
    [ "$(grep -cF "tab closed: doc.pdf" "$work/run$runs.log" || true)" -gt "$closed" ] && break
    sleep 0.1
  done
  kill -TERM "$pid"
  wait "$pid" || fail "the app did not quit cleanly"
  pid=
}
# Closes the tab of a document that must count as unedited: no question comes up.
close_unedited() {
  local closed
  closed=$(grep -cF "tab closed: doc.pdf" "$work/run$runs.log" || true)
  xdotool mousemove $((X + 152)) $((Y + menu_bar_height + 20)) click 2
  for _ in $(seq 100); do
    [ "$(grep -cF "tab closed: doc.pdf" "$work/run$runs.log" || true)" -gt "$closed" ] && break
    [ "$(prompts)" -gt 0 ] && fail "the document counts as edited after $1"
    sleep 0.1
  done
  kill -TERM "$pid"
  wait "$pid" || true
  pid=
}
text_of() { pdftotext "$1" - | tr -s ' \n\f' ' '; }
redact_marks() { qpdf --json "$1" | grep -c '"/Subtype": "/Redact"' || true; }
# The dark share of an area of a page drawn at 72 dpi, given in page points (y up).
dark_share() {
  pdftoppm -r 72 -f 1 -l 1 -png "$1" "$work/drawn"
  convert "$work/drawn-1.png" -crop "$(python3 -c "print('%dx%d+%d+%d' % ($4-$2, $5-$3, $2, 792-$5))")" \
    -colorspace gray -threshold 50% -format '%[fx:1-mean]' info:
}

# A mark dragged over the secret line and saved unapplied: the file has the mark and the line.
launch
enter_redaction
read -r x0 y0 <<< "$(at 64 732)"
read -r x1 y1 <<< "$(at 250 690)"
xdotool mousemove "$x0" "$y0" mousedown 1
for step in 1 2 3 4 5; do
  xdotool mousemove $((x0 + (x1 - x0) * step / 5)) $((y0 + (y1 - y0) * step / 5))
  sleep 0.05
done
xdotool mouseup 1
sleep 0.8
save_and_close
case $(text_of "$file") in *Secret*) ;; *) fail "marking alone removed the line: $(text_of "$file")" ;; esac
[ "$(redact_marks "$file")" -eq 1 ] || fail "the saved file has $(redact_marks "$file") marks, not 1"
cp "$file" "$work/marked.pdf"

# "Save as new file" asks in the redaction confirmation, which Return answers with "Apply & Save
# as"; the copy is written; the open document stays as it was.
launch
enter_redaction
ask_apply
xdotool key Tab space
# The confirmation is a sheet of the document window: it must come up with the keyboard, found by
# its title on the focused window, before Return is typed.
focused_title=
for _ in $(seq 100); do
  focused_title=$(xdotool getwindowname "$(xdotool getwindowfocus 2>/dev/null || echo 0)" 2>/dev/null || true)
  case $focused_title in "Apply Redactions"*) break ;; esac
  sleep 0.1
done
case $focused_title in
  "Apply Redactions"*) ;;
  *) fail "Save as new file showed no redaction confirmation with the keyboard (focused: $focused_title)" ;;
esac
# The screen with the confirmation up, when $ORLO_REDACT_SHOTS names a folder.
if [ -n "${ORLO_REDACT_SHOTS:-}" ]; then sleep 0.5; import -window root "$ORLO_REDACT_SHOTS/redact-confirm.png"; fi
xdotool key Return
wait_prompt "the file to save the copy as"
xdotool key ctrl+a
xdotool type --delay 20 "$work/copy.pdf"
xdotool key Return
for _ in $(seq 100); do [ -s "$work/copy.pdf" ] && break; sleep 0.1; done
[ -s "$work/copy.pdf" ] || fail "Save as new file wrote nothing"
sleep 0.5
qpdf --check "$work/copy.pdf" > /dev/null || fail "the redacted copy does not pass qpdf --check"
case $(text_of "$work/copy.pdf") in *Secret*) fail "the redacted copy still holds the line" ;; esac
case $(text_of "$work/copy.pdf") in *Open*) ;; *) fail "the redacted copy lost the open line" ;; esac
# The save panel goes once the copy is written: late on a loaded X server, and it is a dialog too.
eventually '[ "$(prompts)" = 0 ]' || fail "the save panel stayed up after Save as new file"
close_unedited "Save as new file"
cmp -s "$file" "$work/marked.pdf" || fail "Save as new file changed the open document's file"

# Applied, the mark's area is shown filled; Ctrl+S saves at once after the question; the apply is
# an undo step, and undone and redone after the save it leaves the document as saved; saved, the
# line is gone, its area filled, the rest drawn as before.
launch
enter_redaction
ask_apply
xdotool key Return
# Applying redraws the page from a redacted copy: the mark's area turns dark once it is shown.
for _ in $(seq 100); do
  geometry=$(page_geometry)
  read -r left top scale <<< "$geometry"
  shown=$(convert "$work/shot.png" -crop "$(python3 -c "s=$scale; print('%dx%d+%d+%d' % (140*s, 20*s, $left+80*s, $top+(792-718)*s))")" \
    -colorspace gray -threshold 50% -format '%[fx:1-mean]' info:)
  python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0.9 else 1)" "$shown" && break
  sleep 0.2
done
python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0.9 else 1)" "$shown" \
  || fail "the applied mark is not shown filled: $shown of its area dark"
# Ctrl+S right after the question, without a click first, saves.
save_and_wait "$file"
click_page 400 150
xdotool key ctrl+z
sleep 1
xdotool key ctrl+shift+z
sleep 1
close_unedited "Ctrl+Z and Ctrl+Shift+Z after the saved apply"
qpdf --check "$file" > /dev/null || fail "the redacted file does not pass qpdf --check"
shown=$(text_of "$file")
case $shown in *Secret*|*plan*) fail "pdftotext still reads the redacted line: $shown" ;; esac
case $shown in *"Open words"*) ;; *) fail "the open line is gone too: $shown" ;; esac
[ "$(redact_marks "$file")" -eq 0 ] || fail "the applied mark is still in the file"
filled=$(dark_share "$file" 80 698 220 718)
python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0.9 else 1)" "$filled" \
  || fail "the mark's fill is not drawn: $filled of its area dark"
pdftoppm -r 72 -f 1 -l 1 -png "$work/original.pdf" "$work/before"
pdftoppm -r 72 -f 1 -l 1 -png "$file" "$work/after"
# Below the mark (page y under 682), where the open line is.
for name in before after; do convert "$work/$name-1.png" -crop 612x600+0+110 +repage "$work/$name-rest.png"; done
changed=$(compare -metric AE "$work/before-rest.png" "$work/after-rest.png" null: 2>&1 || true)
[ "${changed%% *}" -lt 50 ] || fail "the page outside the mark changed: $changed pixels differ"
INNER
echo "redact-test: passed"
