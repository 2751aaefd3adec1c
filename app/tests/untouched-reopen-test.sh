#!/usr/bin/env bash
# Drives the real OrloPDF under a virtual X server, on a session bus with a private keyring as a
# desktop has one: files read earlier, each left at its last page, are opened again together with
# one not read before, and not touched. Each open asks the keyring for a stored password, and the
# event loop runs while the answer comes, as the other tabs go back to their pages: quitting then
# asks nothing, and the files keep their bytes.
#   untouched-reopen-test.sh ORLOPDF-BINARY
set -euo pipefail
here=$(dirname "$(realpath "$0")") test_name=untouched-reopen-test
source "$here/app-test-session.sh" "$1"
export LANGUAGE=en
read="score etudes nocturne prelude sonata waltz" names="score music etudes nocturne prelude sonata waltz"
for n in $names; do
  for p in 1 2 3 4; do
    printf '%%%%MediaBox 0 0 612 792\n%%%%Font F Helvetica\nBT /F 30 Tf 72 600 Td (%s %s) Tj ET\n' "$n" "$p" > "$work/$n$p.txt"
  done
  mutool create -o "$work/$n.pdf" "$work/${n}1.txt" "$work/${n}2.txt" "$work/${n}3.txt" "$work/${n}4.txt"
done
sums=$(cd "$work" && sha256sum ./*.pdf)

# The keyring's files stay in the test's own folders; the bus ends with the session.
mkdir -m 700 "$work/home"
"$with_xvfb" 1280x800x24 env -u DBUS_SESSION_BUS_ADDRESS HOME="$work/home" dbus-run-session -- \
  bash -s "$app" "$work" "$here" "$test_name" "$names" "$read" <<'INNER'
set -euo pipefail
app=$1 work=$2 test_name=$4 names=$5 read=$6
source "$3/app-test-session.sh" --helpers
printf 'orlo-test-keyring' | gnome-keyring-daemon --unlock --components=secrets > /dev/null 2>&1
# Read one by one, each up to its last page, and the app quit.
for n in $read; do
  "$app" "$work/$n.pdf" 2> "$work/run-$n.log" &
  pid=$!
  wait_for "$work/run-$n.log" "first page drawn: $n.pdf"
  sleep 1
  for _ in 1 2 3; do xdotool key Next; sleep 0.5; done
  wait_for "$work/run-$n.log" "page shown: $n.pdf 4"
  sleep 1
  xdotool key ctrl+q
  eventually '! kill -0 "$pid" 2>/dev/null' 100 || fail "quitting after reading $n.pdf did not end the app"
  wait "$pid" || true
  pid=
done
# All of them at once, one never read among them, and left alone.
files=()
for n in $names; do files+=("$work/$n.pdf"); done
"$app" "${files[@]}" 2> "$work/run-all.log" &
pid=$!
for n in $read; do wait_for "$work/run-all.log" "page shown: $n.pdf 4"; done
for n in $names; do wait_for "$work/run-all.log" "first page drawn: $n.pdf"; done
sleep 1
xdotool key ctrl+q
if ! eventually '! kill -0 "$pid" 2>/dev/null' 100; then
  [ "$(prompts)" -eq 0 ] || fail "quitting asks to save files that were opened and not touched"
  fail "quitting did not end the app"
fi
wait "$pid" || true
pid=
INNER
[ "$(cd "$work" && sha256sum ./*.pdf)" = "$sums" ] || { echo "untouched-reopen-test: a file changed" >&2; exit 1; }
echo "untouched-reopen-test: passed"
