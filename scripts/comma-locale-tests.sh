#!/usr/bin/env bash
# Runs the engine, kit, conversion, document-AI, component and app tests of a built tree again under
# two decimal-comma locales (de_DE.UTF-8, then fr_FR.UTF-8), as a German or French desktop
# starts the program: numbers written into or read from files must not follow the locale.
# Builds nothing. Usage: scripts/comma-locale-tests.sh BUILD_DIR [JOBS]
set -euo pipefail

if [ $# -lt 1 ] || [ ! -f "$1/CTestTestfile.cmake" ]; then
  echo "usage: $0 BUILD_DIR [JOBS]  (BUILD_DIR: a configured and built tree)" >&2
  exit 2
fi
build=$1
jobs=${2:-$(nproc)}

status=0
for locale in de_DE.UTF-8 fr_FR.UTF-8; do
  # The locale must exist, or every run would silently fall back to C and prove nothing.
  if [ "$(LC_ALL=$locale /usr/bin/printf '%.1f' 1.5 2>/dev/null)" != "1,5" ]; then
    echo "comma-locale-tests: $locale is not installed (scripts/install-deps.sh makes it)" >&2
    exit 1
  fi
  echo "== tests under LC_ALL=$locale =="
  # The Qt tests carry QT_QPA_PLATFORM=offscreen in their own test environment.
  (cd "$build" && LC_ALL=$locale LANG=$locale ctest -j "$jobs" --output-on-failure --timeout 600 \
    -L 'engine|kit|conversion|pagemind|app|components|launcher') || status=1
done
exit $status
