#!/usr/bin/env bash
# Screenshots of the settings window's five tabs, light and dark, in English and German, under a
# virtual X server, each with a settings file of its own.
#   scripts/settings-window-screenshots.sh [OUTPUT-FOLDER] [DEMO-BINARY]
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/settings-screenshots}")
demo=$(realpath "${2:-build/bin/settings_window_demo}")
mkdir -p "$out"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
tabs=(general display identity scan trust)
for language in 1:en 7:de; do
  number=${language%%:*}
  code=${language##*:}
  for look in light dark; do
    for tab in 0 1 2 3 4; do
      file="$out/settings-${tabs[$tab]}-$look-$code.png"
      HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home" \
        QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$demo" "$tab" "$look" "$number" "$file"
      echo "wrote $file"
    done
  done
done
