#!/bin/sh
# Screenshots of the screenshot mask with a selection and its edit panel, and of the read-aloud
# window reading a page, on a virtual screen.
#
#   scripts/capture-tools-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -eu
build=${1:-build}
out=${2:-$build/screenshots}
demo=$build/bin/capture_tools_demo
[ -x "$demo" ] || { echo "no $demo: build capture_tools_demo first" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%%%%MediaBox 0 0 595 842\n%%%%Font F1 Helvetica\nBT /F1 18 Tf 60 760 Td (Reading aloud highlights each word as it is heard.) Tj ET\nBT /F1 18 Tf 60 730 Td (Continuous reading turns the pages.) Tj ET\n' > "$work/page.txt"
mutool create -o "$work/read.pdf" "$work/page.txt"
XDG_CONFIG_HOME="$work/config" xvfb-run -a -s "-screen 0 1280x900x24" "$demo" mask "$out/capture-mask.png"
XDG_CONFIG_HOME="$work/config" xvfb-run -a -s "-screen 0 1280x900x24" "$demo" tts "$out/read-aloud.png" "$work/read.pdf"
ls -1 "$out"/capture-mask.png "$out"/read-aloud.png
