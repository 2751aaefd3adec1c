#!/usr/bin/env bash
# Installs what is needed, builds the app and starts OrloPDF on its sample document (or on the
# files given). Without a display it runs under a virtual X server.
#   scripts/run.sh [FILE.pdf ...]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target OrloPDF

files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  files=("build/share/orlopdf/OrloPDF Sample.pdf")
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/OrloPDF "${files[@]}"
else
  exec xvfb-run -a -s "-screen 0 1920x1080x24" build/bin/OrloPDF "${files[@]}"
fi
