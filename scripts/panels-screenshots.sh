#!/usr/bin/env bash
# Screenshots of the right-side property panels, light and dark, with nothing and with one
# annotation selected, under a virtual X server.
#   scripts/panels-screenshots.sh [OUTPUT-PREFIX] [DEMO-BINARY]
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=$(realpath -m "${1:-build/panels}")
demo=$(realpath "${2:-build/bin/panels_demo}")
for look in light dark; do
  for selection in nothing one; do
    xvfb-run -a -s "-screen 0 1200x1700x24" sh -c "
      '$demo' $look $selection & pid=\$!
      sleep 3
      import -window root '$prefix-$look-$selection.png'
      kill \$pid"
    echo "wrote $prefix-$look-$selection.png"
  done
done
