#!/bin/sh
# Screenshots of the signing-request list with a few requests (signed, waiting, voided, expired),
# with the change-signer sheet over it, and with the detail view of the waiting request; light
# and dark.
#
#   scripts/sign-task-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -eu
build=${1:-build}
out=${2:-$build/screenshots}
demo=$build/bin/sign_task_list_demo
[ -x "$demo" ] || { echo "no $demo: build the tests first" >&2; exit 1; }
mkdir -p "$out"
for look in light dark; do
  flag=""
  [ "$look" = dark ] && flag="--dark"
  xvfb-run -a -s "-screen 0 1480x800x24" "$demo" $flag --out "$out/sign-task-list-$look.png"
  xvfb-run -a -s "-screen 0 1480x800x24" "$demo" $flag --sheet --out "$out/sign-task-change-signer-$look.png"
  xvfb-run -a -s "-screen 0 1480x800x24" "$demo" $flag --detail --out "$out/sign-task-detail-$look.png"
done
ls -1 "$out"
