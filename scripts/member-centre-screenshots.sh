#!/bin/sh
# Screenshots of the member-centre login window: the form (with suggestions, with an e-mail error,
# in password mode with a too-long password, with the optional password of a new address), each password-reset page and the binding sheet of an
# outside-provider sign-in (both pages and the result sheet), light and dark.
#
#   scripts/member-centre-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -eu
build=${1:-build}
out=${2:-$build/screenshots}
demo=$build/bin/member_centre_demo
[ -x "$demo" ] || { echo "no $demo: build the tests first" >&2; exit 1; }
mkdir -p "$out"
for look in light dark; do
  flag=""
  [ "$look" = dark ] && flag="--dark"
  for screen in form form-error form-password form-optional-password reset-email reset-code reset-password bind bind-verify bind-result; do
    xvfb-run -a -s "-screen 0 1280x800x24" "$demo" $flag --screen "$screen" --out "$out/member-centre-$screen-$look.png"
  done
done
ls -1 "$out"
