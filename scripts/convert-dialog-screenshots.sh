#!/bin/sh
# Screenshots of the Word, Excel and image convert dialogs and of the OCR settings window in the
# light and the dark look, on a generated two-page document protected with a password (the Word
# dialog with OCR switched on).
#
#   scripts/convert-dialog-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -eu
build=${1:-build}
out=${2:-$build/screenshots}
demo=$build/bin/convert_dialog_demo
[ -x "$demo" ] || { echo "no $demo: build convert_dialog_demo first" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%%%%MediaBox 0 0 595 842\n%%%%Font F1 Helvetica\nBT /F1 36 Tf 60 740 Td (Page 1) Tj ET\n0 0 1 rg 60 400 300 200 re f\n' > "$work/p1.txt"
printf '%%%%MediaBox 0 0 595 842\n%%%%Font F1 Helvetica\nBT /F1 36 Tf 60 740 Td (Page 2) Tj ET\n1 0 0 rg 60 400 300 200 re f\n' > "$work/p2.txt"
mutool create -o "$work/plain.pdf" "$work/p1.txt" "$work/p2.txt"
qpdf --encrypt user owner 256 -- "$work/plain.pdf" "$work/Report.pdf"
for look in light dark; do
  for shot in "0 word ocr" "1 excel -" "9 image -" "ocr-settings ocr-settings -"; do
    set -- $shot
    HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
      xvfb-run -a -s "-screen 0 1280x900x24" "$demo" "$1" "$look" "$out/convert-$2-$look.png" \
      "$work/Report.pdf" user "$3"
  done
done
ls -1 "$out"/convert-*.png
