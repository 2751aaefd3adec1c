#!/bin/sh
# Screenshots of the sign-in page (both types, and with an e-mail error), of the user centre of a
# super administrator and of the login window on both its pages, light and dark.
#
#   scripts/account-screens-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -eu
build=${1:-build}
out=${2:-$build/screenshots}
demo=$build/bin/account_screens_demo
[ -x "$demo" ] || { echo "no $demo: build the tests first" >&2; exit 1; }
mkdir -p "$out"
for screen in signin-account signin-sso signin-error; do
  xvfb-run -a -s "-screen 0 1280x800x24" "$demo" --screen "$screen" --out "$out/account-$screen.png"
done
for look in light dark; do
  flag=""
  [ "$look" = dark ] && flag="--dark"
  xvfb-run -a -s "-screen 0 1280x800x24" "$demo" $flag --screen usercentre --out "$out/account-usercentre-$look.png"
  for page in signin signup; do
    xvfb-run -a -s "-screen 0 1280x800x24" "$demo" $flag --screen "login-$page" --out "$out/login-$page-$look.png"
  done
done
ls -1 "$out"
