#!/usr/bin/env bash
# Screenshots of the signature pane with its three states beside the state panel, and of the
# certificate viewer on a chain, and the pane of a signing request's document with its menu, light
# and dark, under a virtual X server.
#   app/tests/signature-screenshots.sh [OUTPUT-PREFIX] [DEMO-BINARY]
set -euo pipefail
cd "$(dirname "$0")/../.."
prefix=$(realpath -m "${1:-build/signatures}")
demo=$(realpath "${2:-build/bin/signature_pane_demo}")
for look in light dark; do
  for mode in pane viewer signtask; do
    suffix=$look; [ "$mode" != pane ] && suffix=$mode-$look
    home=$(mktemp -d)
    xvfb-run -a -s "-screen 0 900x700x24" sh -c "
      HOME='$home' XDG_CACHE_HOME='$home/cache' '$demo' $look '$home' $mode & pid=\$!
      sleep 6
      import -window root '$prefix-$suffix.png'
      kill \$pid"
    rm -rf "$home"
    echo "wrote $prefix-$suffix.png"
  done
done
