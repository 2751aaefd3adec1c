#!/bin/sh
# Screenshots of the feedback window (its errors and tips, and a filled form with attachments),
# the newsletter window, the beta invitation, four one-time guides (the toolbar tour with its
# four cut-outs, the floating-toolbar guide, the compare card, the converter's card) and
# the function guide window on both pages, light and dark.
#
#   scripts/feedback-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -eu
build=${1:-build}
out=${2:-$build/screenshots}
demo=$build/bin/user_feedback_demo
[ -x "$demo" ] || { echo "no $demo: build the tests first" >&2; exit 1; }
mkdir -p "$out"
# The demo's settings (the guides' shown flags among them) stay in a file of its own.
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
export XDG_CONFIG_HOME="$settings"
for look in light dark; do
  flag=""
  [ "$look" = dark ] && flag="--dark"
  for screen in errors attachments newsletter beta guide-openfile guide-popup guide-card guide-convert \
                function-guide function-guide-ai; do
    xvfb-run -a -s "-screen 0 1280x800x24" "$demo" $flag --screen "$screen" --out "$out/feedback-$screen-$look.png"
  done
done
ls -1 "$out"
