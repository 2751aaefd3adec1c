#!/usr/bin/env bash
# The real OrloPDF under a virtual X server: a termination signal (a logout) while a dialog is up
# ends the dialog and asks about the edited document as it does without one; Save writes the
# edit and the app quits cleanly.
#   signal-dialog-test.sh ORLOPDF-BINARY
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=signal-dialog-test
source "$here/app-test-session.sh" "$1"
printf 'BT /F1 24 Tf 72 700 Td (signal) Tj ET\n' > "$work/page.txt"
mutool create -o "$work/doc.pdf" "$work/page.txt"

"$with_xvfb" 1280x800x24 bash -s "$app" "$work" "$here" "$test_name" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4
source "$3/app-test-session.sh" --helpers
export HOME="$work"
titles() { for w in $(visible); do xprop -id "$w" WM_NAME; done; }

open_app "$work/doc.pdf" "$work/run.log"
xdotool mousemove $((X + 600)) $((Y + 400)) click 1
sleep 0.3
# An edit (a pasted text), then the print dialog, which waits for its answer.
paste_note
sleep 0.5
xdotool key ctrl+p
eventually '[ "$(prompts)" -gt 0 ] && titles | has Print' 200 || fail "no print dialog came up"
sleep 0.5
kill -TERM "$pid"
# The print dialog goes and the save question comes.
eventually '! titles | has Print' 200 || fail "the print dialog stays after the signal"
eventually '[ "$(prompts)" -gt 0 ]' 200 || fail "no save question after the signal"
kill -0 "$pid" || fail "the app ended without asking"
sleep 0.5
xdotool key Return
wait "$pid" || fail "the app did not quit cleanly after saving"
holds_note "$work/doc.pdf" || fail "the edit was not saved: no pasted text in the file"
echo "$test_name: passed"
INNER
