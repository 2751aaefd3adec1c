#!/usr/bin/env bash
# Screenshots of the watermark edit mode (template list and panel), the background edit mode and
# the header-footer and Bates edit modes (list and panel), light and dark, under a virtual X server. The demo works on a copy of the file and
# keeps the templates it shows in a home folder of its own.
#   [MODES="bates-list ..."] scripts/mark-modes-screenshots.sh [OUTPUT-PREFIX] [DEMO-BINARY]
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=$(realpath -m "${1:-build/mark-modes}")
demo=$(realpath "${2:-build/bin/mark_modes_demo}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%%%%MediaBox 0 0 612 792\n%%%%Font F1 Helvetica\nBT /F1 28 Tf 72 700 Td (Quarterly report) Tj ET\nBT /F1 12 Tf 72 660 Td (The figures of the quarter follow.) Tj ET\n' > "$work/page.txt"
mutool create -o "$work/doc.pdf" "$work/page.txt" "$work/page.txt"
for look in light dark; do
  for shown in ${MODES:-watermark-list watermark-panel background headerfooter-list headerfooter-panel bates-list bates-panel}; do
    HOME="$work/home-$shown-$look" xvfb-run -a -s "-screen 0 1100x720x24" sh -c "
      '$demo' '$work/doc.pdf' $shown $look & pid=\$!
      sleep 4
      import -window root '$prefix-$shown-$look.png'
      kill \$pid"
    echo "wrote $prefix-$shown-$look.png"
  done
done
