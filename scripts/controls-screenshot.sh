#!/usr/bin/env bash
# Screenshots of the shared controls, light and dark, under a virtual X server.
#   scripts/controls-screenshot.sh [OUTPUT-PREFIX] [DEMO-BINARY]
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=$(realpath -m "${1:-build/controls}")
demo=$(realpath "${2:-build/bin/controls_demo}")
for look in light dark; do
  xvfb-run -a -s "-screen 0 900x900x24" sh -c "
    '$demo' $look & pid=\$!
    sleep 2
    import -window root '$prefix-$look.png'
    kill \$pid" 
  echo "wrote $prefix-$look.png"
done
