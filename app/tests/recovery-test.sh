#!/usr/bin/env bash
# The real OrloPDF under a virtual X server, with autosave on every 3 seconds: a document edited
# from the keyboard (a pasted text) leaves a private copy that holds the edit, the app is killed,
# and the next launch, with no document, offers the copy in the recovery sheet at once; ticking it
# and choosing a folder moves it there, and the moved copy opens with nothing offered again.
#   recovery-test.sh ORLOPDF-BINARY [SCREENSHOT-FOLDER]
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=recovery-test
shots=${2:-}
source "$here/app-test-session.sh" "$1"
mkdir -p "$work/kept"
for name in alpha beta; do
  printf 'BT /F1 24 Tf 72 700 Td (%s) Tj ET\n' "$name" > "$work/$name.txt"
  mutool create -o "$work/$name.pdf" "$work/$name.txt"
done
printf 'settingsAutoSaveFileKey=true\nAutoSaveTimeIntervalKey=0.05\n' >> "$work/config/OrloPDF/OrloPDF.conf"

"$with_xvfb" 1280x800x24 bash -s "$app" "$work" "$here" "$test_name" "$shots" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4 shots=$5
source "$3/app-test-session.sh" --helpers
shot() { import -window root "$work/$1.png"; [ -z "$shots" ] || cp "$work/$1.png" "$shots/"; }

"$app" "$work/alpha.pdf" 2> "$work/run1.log" &
pid=$!
wait_for "$work/run1.log" "first page drawn: alpha.pdf"
# A real edit: a click gives the page the focus, and a pasted text lands on the first page.
sleep 1
eval "$(xdotool getwindowgeometry --shell "$(visible | head -1)")"
xdotool mousemove $((X + 600)) $((Y + 400)) click 1
sleep 0.3
paste_note
copy=
for _ in $(seq 200); do
  copy=$(find "$work/cache" -name 'alpha_recovered.pdf' | head -1)
  [ -n "$copy" ] && break
  sleep 0.1
done
[ -n "$copy" ] || fail "no autosaved copy"
folder=$(dirname "$copy")
[ "$(stat -c %a "$folder")" = 700 ] || fail "the autosave folder is $(stat -c %a "$folder")"
[ "$(stat -c %a "$copy")" = 600 ] || fail "the copy is $(stat -c %a "$copy")"
qpdf --check "$copy" > /dev/null || fail "the copy does not pass qpdf --check"
# The copy holds the edit: the pasted text box.
eventually 'holds_note "$copy"' 50 || fail "the recovered copy does not hold the pasted text"
! holds_note "$work/alpha.pdf" || fail "the autosave wrote the user's own file"
kill -KILL "$pid"
wait "$pid" 2> /dev/null || true

# The next start offers the copy at once, with no document opened.
"$app" 2> "$work/run2.log" &
pid=$!
sheet=
for _ in $(seq 300); do
  for w in $(visible); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    [ "$WIDTH" = 520 ] && [ "$HEIGHT" = 360 ] && sheet=$w
  done
  [ -n "$sheet" ] && break
  sleep 0.1
done
[ -n "$sheet" ] || fail "no recovery sheet"
sleep 0.5
shot recovery-sheet
eval "$(xdotool getwindowgeometry --shell "$sheet")"
# The header's tick ticks every copy; then Save as.
xdotool mousemove $((X + 34)) $((Y + 55)) click 1
sleep 0.3
known=$(visible)
xdotool mousemove $((X + 459)) $((Y + 328)) click 1
# The folder chooser takes the typing once it shows: a loaded X server shows it late (once not
# within 10 s).
fresh_window 300 > /dev/null || fail "Save as opened no folder chooser"
shot folder-chooser
# The folder chooser: its path field, then Choose.
xdotool type --delay 20 "$work/kept"
xdotool key Return
for _ in $(seq 100); do [ -f "$work/kept/alpha_recovered.pdf" ] && break; sleep 0.1; done
[ -f "$work/kept/alpha_recovered.pdf" ] || fail "the copy was not moved"
[ -z "$(ls -A "$folder")" ] || fail "the autosave folder still holds $(ls -A "$folder")"

kill -TERM "$pid"
wait "$pid" || fail "the app did not quit cleanly"

# The moved copy opens, and nothing is offered again.
"$app" "$work/kept/alpha_recovered.pdf" 2> "$work/run3.log" &
pid=$!
wait_for "$work/run3.log" "first page drawn: alpha_recovered.pdf"
sleep 0.5
shot recovered-open
[ "$(visible | wc -l)" -eq 1 ] || fail "more than the browser window is shown"
kill -TERM "$pid"
wait "$pid" || fail "the app did not quit cleanly"
INNER
