#!/bin/sh
# Screenshots of the login window's team registration page: empty, with inline errors and the
# password rules, and with Japan chosen (job title in place of the phone number), light and dark.
#
#   scripts/sign-up-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -eu
build=${1:-build}
out=${2:-$build/screenshots}
demo=$build/bin/sign_up_page_demo
[ -x "$demo" ] || { echo "no $demo: build the tests first" >&2; exit 1; }
mkdir -p "$out"
for look in light dark; do
  flag=""
  [ "$look" = dark ] && flag="--dark"
  for screen in empty errors japan; do
    xvfb-run -a -s "-screen 0 1280x800x24" "$demo" $flag --screen "$screen" --out "$out/sign-up-$screen-$look.png"
  done
done
ls -1 "$out"
