#!/usr/bin/env bash
# Screenshots of the form field property panels, light and dark, with one field and with two
# that disagree, on each tab, under a virtual X server.
#   scripts/formfield-panels-screenshots.sh [OUTPUT-PREFIX] [DEMO-BINARY]
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=$(realpath -m "${1:-build/formfield-panels}")
demo=$(realpath "${2:-build/bin/formfield_panels_demo}")
for look in light dark; do
  for selection in nothing one two; do
    for tab in 0 1 2; do
      xvfb-run -a -s "-screen 0 1500x1300x24" sh -c "
        '$demo' $look $selection $tab & pid=\$!
        sleep 3
        import -window root '$prefix-$look-$selection-$tab.png'
        kill \$pid"
      echo "wrote $prefix-$look-$selection-$tab.png"
    done
  done
done
