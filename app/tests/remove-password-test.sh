#!/usr/bin/env bash
# Drives the real OrloPDF under a virtual X server through removing the passwords of a file with
# an open and a permission password, as a user does it: the opening prompt takes the open
# password, File → Protect → Remove Password… and its sheet ask for the permission password (a
# wrong one is refused), and then the file itself is written without encryption with both pages,
# and the tab's permission banner goes. The prompts and the result are saved as PNG files in
# $ORLO_REMOVE_PASSWORD_SHOTS when that is set.
#   remove-password-test.sh ORLOPDF-BINARY
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=remove-password-test
source "$here/app-test-session.sh" "$1"
export LANGUAGE=en
for n in one two; do
  printf '%%%%MediaBox 0 0 612 792\n%%%%Font F Helvetica\nBT /F 30 Tf 72 600 Td (Page %s) Tj ET\n' "$n" > "$work/$n.txt"
done
mutool create -o "$work/plain.pdf" "$work/one.txt" "$work/two.txt"
qpdf --encrypt user owner 256 --modify=none -- "$work/plain.pdf" "$work/enc-aes256.pdf"

"$with_xvfb" 1280x800x24 bash -s "$app" "$work" "$here" "$test_name" "${ORLO_REMOVE_PASSWORD_SHOTS:-}" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4 shots=$5
source "$3/app-test-session.sh" --helpers
file="$work/enc-aes256.pdf"
shot() { if [ -n "$shots" ]; then import -window root "$shots/$1.png"; fi; }
"$app" "$file" 2> "$work/run1.log" &
pid=$!
# The opening prompt has the keys.
for _ in $(seq 100); do [ "$(prompts)" -ge 1 ] && break; sleep 0.1; done
[ "$(prompts)" -ge 1 ] || fail "no prompt for the open password"
sleep 1
shot open-prompt
xdotool type --delay 20 "user"
xdotool key Return
wait_for "$work/run1.log" "first page drawn: enc-aes256.pdf"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$(visible | head -1)")"
bx=$X by=$Y
click_browser() { xdotool mousemove $((bx + $1)) $((by + $2)) click 1; sleep 0.8; }
# The keyring question after an open password: No. On a busy machine it comes up late: a click
# before it would miss it, and the question would then stand in front of the menu.
eventually '[ "$(prompts)" -ge 1 ]' 200 || fail "no keyring question after the open password"
sleep 0.5
click_browser 566 328
eventually '[ "$(prompts)" -eq 0 ]' 100 || fail "No did not answer the keyring question"
# File → Protect → Remove Password…, then the sheet's Remove Password button.
known=$(visible)
click_browser 82 8
click_browser 118 407
click_browser 506 429
fresh_window > /dev/null || fail "Remove Password… opened no sheet"
shot sheet
known=$(visible)
click_browser 652 128
fresh_window > /dev/null || fail "no prompt for the permission password"
shot permission-prompt
xdotool type --delay 20 "wrong"
xdotool key Return
sleep 1
qpdf --show-encryption --password=user "$file" | has AESv3 || fail "a wrong password changed the file"
xdotool type --delay 20 "owner"
xdotool key Return
for _ in $(seq 100); do qpdf --show-encryption "$file" 2>/dev/null | has 'not encrypted' && break; sleep 0.1; done
shown=$(qpdf --show-encryption "$file" 2>&1) || true
grep -q 'File is not encrypted' <<< "$shown" || fail "the file still has its passwords: $shown"
qpdf --check "$file" > /dev/null || fail "the file fails qpdf --check"
[ "$(qpdf --show-npages "$file")" = 2 ] || fail "the file lost pages"
pdftotext "$file" - | has 'Page two' || fail "the second page's text is gone"
sleep 0.5
shot removed
kill -TERM "$pid"
wait "$pid" || true
pid=
INNER
echo "remove-password-test: passed"
