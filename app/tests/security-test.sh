#!/usr/bin/env bash
# Drives the real OrloPDF under a virtual X server through protecting and compressing a file, as
# a user does it: File → Protect → Set Password… takes an open and a permission password and
# writes report_SetPassword.pdf into the folder chosen, which qpdf reports as AES-256 with both
# passwords; File → Compress… writes the compressed copy where the user saves it, and it passes
# qpdf --check. The two windows are saved as security.png and compress.png in $ORLO_SECURITY_SHOTS
# when that is set.
#   security-test.sh ORLOPDF-BINARY
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=security-test
source "$here/app-test-session.sh" "$1"
export LANGUAGE=en
# Three pages of a large photographic picture, which compression makes smaller.
convert -seed 5 -size 900x1200 plasma:fractal "$work/scan.png"
pages=()
for n in 1 2 3; do
  printf '%%%%MediaBox 0 0 612 792\n%%%%Image Im0 %s\nq 576 0 0 756 18 18 cm /Im0 Do Q\n' "$work/scan.png" > "$work/page$n.txt"
  pages+=("$work/page$n.txt")
done
mutool create -o "$work/report.pdf" "${pages[@]}"
mkdir -p "$work/out"

"$with_xvfb" 1280x800x24 bash -s "$app" "$work" "$here" "$test_name" "${ORLO_SECURITY_SHOTS:-}" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4 shots=$5
source "$3/app-test-session.sh" --helpers
open_app "$work/report.pdf" "$work/run1.log"
bx=$X by=$Y
click_browser() { xdotool mousemove $((bx + $1)) $((by + $2)) click 1; sleep 0.8; }
known=$(visible)
# Types a full path into the file panel that has the keys, and takes it.
answer_panel() {
  fresh_window > /dev/null || fail "no file panel ($2)"
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key Return
  sleep 0.8
}

# File → Protect → Set Password…: both passwords, typed, then Encrypt into the out folder.
click_browser 82 8
click_browser 118 407
click_browser 470 407
sheet=$(fresh_window) || fail "Set Password… opened no window"
known=$(visible)
xdotool key space          # Open Password
xdotool key Tab
xdotool type --delay 20 "open-pass"
xdotool key Tab space      # Permission Password
xdotool key Tab
xdotool type --delay 20 "owner-pass"
sleep 0.5
if [ -n "$shots" ]; then import -window root "$shots/security.png"; fi
xdotool key Return
answer_panel "$work/out" "the folder of the protected copy"
copy="$work/out/report_SetPassword.pdf"
for _ in $(seq 100); do [ -s "$copy" ] && break; sleep 0.1; done
[ -s "$copy" ] || fail "Encrypt wrote no $copy: $(ls "$work/out")"
shown=$(qpdf --show-encryption --password=open-pass "$copy" 2>&1)
grep -q 'file encryption method: AESv3' <<< "$shown" || fail "the copy is not AES-256: $shown"
grep -q 'modify anything: not allowed' <<< "$shown" || fail "the copy carries no restrictions: $shown"
qpdf --check --password=owner-pass "$copy" > /dev/null || fail "the copy fails qpdf --check"
if qpdf --check --password= "$copy" > /dev/null 2>&1; then fail "the copy opens without its password"; fi
qpdf --show-encryption "$work/report.pdf" | has 'not encrypted' || fail "the open file was changed"
sleep 1

# File → Compress…: the medium level's trial copy, saved as the user chooses.
known=$(visible)
click_browser 82 8
click_browser 132 341
compress=$(fresh_window) || fail "Compress… opened no window"
known=$(visible)
sleep 3
if [ -n "$shots" ]; then import -window root "$shots/compress.png"; fi
eval "$(xdotool getwindowgeometry --shell "$compress")"
xdotool mousemove $((X + WIDTH - 64)) $((Y + HEIGHT - 32)) click 1  # Compress
answer_panel "$work/out/small.pdf" "the compressed file"
for _ in $(seq 300); do [ -s "$work/out/small.pdf" ] && break; sleep 0.1; done
[ -s "$work/out/small.pdf" ] || fail "Compress wrote nothing"
qpdf --check "$work/out/small.pdf" > /dev/null || fail "the compressed file fails qpdf --check"
[ "$(qpdf --show-npages "$work/out/small.pdf")" = 3 ] || fail "the compressed file lost pages"
before=$(stat -c %s "$work/report.pdf") after=$(stat -c %s "$work/out/small.pdf")
[ "$after" -lt "$before" ] || fail "the compressed file ($after bytes) is not smaller than the original ($before)"
kill -TERM "$pid"
wait "$pid" || true
pid=
INNER
echo "security-test: passed"
