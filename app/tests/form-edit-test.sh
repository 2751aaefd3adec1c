#!/usr/bin/env bash
# Drives the real OrloPDF under a virtual X server through edits of a form, as a user makes
# them: a field whose value has no appearance shows it as mutool draws it and leaves the file
# unedited; a typed field, a turned check box and a chosen option each make closing the tab ask
# about saving (Cancel keeps tab and edit, Save writes a file qpdf reads the value from, Don't
# Save leaves the file as it was); Undo takes an edit back; text in any script is stored as
# UTF-16BE and shown; a termination signal asks the same question.
#   form-edit-test.sh ORLOPDF-BINARY
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=form-edit-test
source "$here/app-test-session.sh" "$1"
python3 "$here/make-form-fixture.py" > "$work/form.json"
qpdf --json-input "$work/form.json" "$work/original.pdf"

"$with_xvfb" 1280x800x24 bash -s "$app" "$work" "$here" "$test_name" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4
source "$3/app-test-session.sh" --helpers
form="$work/form.pdf"
log="$work/run.log"
count() { grep -cF "$1" "$log" 2>/dev/null || true; }
# Waits up to 20 s for the n-th line with a text.
wait_count() {
  for _ in $(seq 200); do
    [ "$(count "$1")" -ge "$2" ] && return 0
    sleep 0.1
  done
  fail "no $2 x '$1'"
}
# Waits for the tab closed last to be reported closed.
wait_closed() { wait_count "tab closed: form.pdf" $((closed_before + 1)); }
wait_prompt() {
  # The question takes the keys once it is shown and focused.
  for _ in $(seq 100); do [ "$(prompts)" -gt 0 ] && { sleep 0.5; return 0; }; sleep 0.1; done
  fail "no save question ($1)"
}
no_prompt() {
  for _ in $(seq 100); do [ "$(prompts)" -eq 0 ] && return 0; sleep 0.1; done
  fail "the save question stays ($1)"
}
# The field's value as qpdf reads it ("u:text", "/Name").
value_of() {
  qpdf --json --json-key=acroform "$form" | python3 -c '
import json, sys
for f in json.load(sys.stdin)["acroform"]["fields"]:
    if f["fullname"] == sys.argv[1]:
        print(f["value"])' "$1"
}
# The screen's pixels around a point of the page (a square of the size, 24 by default).
looks() {
  local size=${3:-24}
  read -r x y <<< "$(at "$1" "$2")"
  import -window root -crop "${size}x${size}+$((x - size / 2))+$((y - size / 2))" rgb:- | sha256sum
}
# Replaces the city field's text by typing.
type_city() { click_page 200 660; xdotool key ctrl+a type "$1"; }
closed_before=0
close_tab() {
  closed_before=$(count "tab closed: form.pdf")
  eval "$(xdotool getwindowgeometry --shell "$(visible | head -1)")"
  xdotool mousemove $((X + 152)) $((Y + menu_bar_height + 20)) click 2
}
opened=0
open_form() {
  opened=$((opened + 1))
  if [ "$opened" -eq 1 ]; then
    "$app" "$form" 2>> "$log" &
    pid=$!
  else
    timeout 10 "$app" "$form" 2>> "$work/forward.log" || fail "the second start did not hand over"
  fi
  wait_count "first page drawn: form.pdf" "$opened"
  sleep 1
  geometry=$(page_geometry)
}
start_over() { cp "$work/original.pdf" "$form"; }

# The field without an appearance shows its value as mutool draws it, and is no edit.
start_over
open_form
read -r left top scale <<< "$geometry"
mutool draw -q -r "$(python3 -c "print(72 * $scale)")" -o "$work/mutool.png" "$form" 1
dark() {
  convert "$1" -crop "$2" -colorspace gray -threshold 50% -format '%[fx:1-mean]' info:
}
ours=$(dark "$work/shot.png" "$(python3 -c "s=$scale; print('%dx%d+%d+%d' % (260*s, 30*s, $left+80*s, $top+(792-675)*s))")")
theirs=$(dark "$work/mutool.png" "$(python3 -c "s=$scale; print('%dx%d+%d+%d' % (260*s, 30*s, 80*s, (792-675)*s))")")
python3 -c "import sys; a,b=float('$ours'),float('$theirs'); sys.exit(0 if b > 0.01 and 0.6 < a/b < 1.6 else 1)" \
  || fail "the value drawn differs from mutool's: $ours of the field area dark, mutool $theirs"
sum=$(sha256sum < "$form")
close_tab
wait_closed
[ "$(prompts)" -eq 0 ] || fail "an unedited form asks about saving"
[ "$(sha256sum < "$form")" = "$sum" ] || fail "showing the form changed its file"

# Typed: Cancel keeps tab and edit, Save writes the value.
open_form
type_city Lyon
close_tab
wait_prompt "typed"
xdotool key Escape
no_prompt "Cancel"
sleep 0.5
[ "$(count "tab closed: form.pdf")" -eq "$closed_before" ] || fail "Cancel closed the tab"
[ "$(sha256sum < "$form")" = "$sum" ] || fail "Cancel wrote the file"
close_tab
wait_prompt "typed, again"
xdotool key Return
wait_closed
qpdf --check "$form" > /dev/null || fail "the saved form does not pass qpdf --check"
[ "$(value_of city)" = "u:Lyon" ] || fail "saved city is $(value_of city)"

# Don't Save leaves the file as it was.
sum=$(sha256sum < "$form")
open_form
type_city Nice
close_tab
wait_prompt "don't save"
# Save, Don't Save, Cancel: the second button.
xdotool key Tab space
wait_closed
[ "$(sha256sum < "$form")" = "$sum" ] || fail "Don't Save changed the file"

# A check box turned and an option chosen count the same way. Each edit is seen on the screen
# before the tab is closed: on a busy machine a click can still be on its way.
open_form
xdotool mousemove $(at 84 572)
sleep 0.4
box=$(looks 84 572)
click_page 84 572
eventually '[ "$(looks 84 572)" != "$box" ]' || fail "the check box did not turn"
close_tab
wait_prompt "check box"
xdotool key Return
wait_closed
[ "$(value_of agree)" = "/Yes" ] || fail "saved check box is $(value_of agree)"
open_form
click_page 170 495
sleep 0.5
choice=$(looks 170 495 120)
xdotool key Down Return
eventually '[ "$(looks 170 495 120)" != "$choice" ]' || fail "the option was not chosen"
close_tab
wait_prompt "choice"
xdotool key Return
wait_closed
[ "$(value_of size)" != "u:Small" ] || fail "the chosen option was not saved"

# Undo takes the edit back: nothing is left to ask about.
sum=$(sha256sum < "$form")
open_form
type_city Undone
click_page 500 200
xdotool key ctrl+z
sleep 0.5
close_tab
wait_closed
[ "$(prompts)" -eq 0 ] || fail "an undone edit still asks about saving"
[ "$(sha256sum < "$form")" = "$sum" ] || fail "an undone edit changed the file"

# Any script: stored as UTF-16BE, drawn with glyphs that have the characters.
text="Zoë Œuvre ü 北京 עברית"
open_form
click_page 200 420
# Typed keys for characters off the keyboard map are remapped one by one and get lost on a busy
# machine; the clipboard hands the field the same text at once.
set_clipboard "$text"
xdotool key ctrl+v
sleep 1
click_page 500 200
import -window root "$work/script.png"
close_tab
wait_prompt "script"
xdotool key Return
wait_closed
qpdf --check "$form" > /dev/null || fail "the form with the script does not pass qpdf --check"
[ "$(value_of name)" = "u:$text" ] || fail "saved name is $(value_of name)"
expected=$(python3 -c "import sys; print('feff' + sys.argv[1].encode('utf-16-be').hex())" "$text")
qpdf --qdf --object-streams=disable "$form" "$work/form.qdf"
grep -aq "/V <$expected>" "$work/form.qdf" || fail "the name is not stored as UTF-16BE"
qpdf --flatten-annotations=all "$form" "$work/flat.pdf"
shown=$(pdftotext "$work/flat.pdf" - | tr -d '\n\f')
for word in Zoë Œuvre ü 北京 עברית; do
  case $shown in *"$word"*) ;; *) fail "the flattened form shows '$shown', without $word" ;; esac
done
case $shown in *"?"*) fail "the flattened form shows '?': $shown" ;; esac

# A termination signal asks too: Cancel keeps the app, Save writes and quits.
open_form
# The signal must find the edit made: the typed text is seen in the field, its edit ended by a
# click beside it, before the signal is sent (on a busy machine the keys can still be on their way).
xdotool mousemove $(at 500 200)
sleep 0.4
field=$(looks 200 660 120)
type_city Term
click_page 500 200
eventually '[ "$(looks 200 660 120)" != "$field" ]' || fail "the typed city does not show"
sleep 0.5
kill -TERM "$pid"
wait_prompt "terminate"
xdotool key Escape
no_prompt "terminate, Cancel"
sleep 0.5
kill -0 "$pid" || fail "Cancel did not keep the app running"
kill -TERM "$pid"
wait_prompt "terminate, again"
xdotool key Return
wait "$pid" || fail "the app did not quit cleanly after saving"
[ "$(value_of city)" = "u:Term" ] || fail "the terminated app saved city as $(value_of city)"
INNER
echo "form-edit-test: passed"
