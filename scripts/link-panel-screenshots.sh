#!/usr/bin/env bash
# Screenshots of the link panel, light and dark: "Link to" and "Appearance" for a page, a web and
# an e-mail link, the empty state and two links, under a virtual X server.
#   scripts/link-panel-screenshots.sh [OUTPUT-PREFIX] [DEMO-BINARY]
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=$(realpath -m "${1:-build/link-panel}")
demo=$(realpath "${2:-build/bin/link_panel_demo}")
for look in light dark; do
  xvfb-run -a -s "-screen 0 1200x1300x24" sh -c "
    '$demo' $look & pid=\$!
    sleep 4
    import -window root '$prefix-$look.png'
    kill \$pid"
  echo "wrote $prefix-$look.png"
done
