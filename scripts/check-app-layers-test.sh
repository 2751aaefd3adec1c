#!/usr/bin/env bash
# Runs scripts/check-app-layers.py on small fake trees: a clean one passes; one upward include, a
# circle inside a layer, a module below the app that includes the app, or a folder the map does
# not name each fail and name the offending line; a known list lets what it holds pass.
set -euo pipefail
check="$(cd "$(dirname "$0")" && pwd)/check-app-layers.py"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# tree DIR: a clean app of three layers over one module; its files reach each other only down.
tree() {
  local d=$1
  mkdir -p "$d/app/base" "$d/app/view/sub" "$d/app/pane" "$d/app/window" "$d/app/tests" "$d/kit/page"
  cat >"$d/app/README.md" <<'EOF'
| Layer | Folders | What it holds | May include |
|---|---|---|---|
| 1. services | `base` | settings | the modules |
| 2. the view | `view`, `pane` | the view | layer 1 |
| 3. the window | `window`, `main.cpp` | the window | layers 1–2 |
EOF
  echo '#pragma once' >"$d/app/base/Settings.h"
  echo '#pragma once' >"$d/kit/page/Page.h"
  # kit's page/Page.h shadows nothing of the app; app/view/Page.h is the app's own.
  printf '#pragma once\n#include "base/Settings.h"\n#include "page/Page.h"\n' >"$d/app/view/View.h"
  printf '#include "view/View.h"\n#include "Local.h"\n' >"$d/app/view/View.cpp"
  echo '#pragma once' >"$d/app/view/Local.h"
  printf '#include "view/View.h"\n#include "base/Settings.h"\n' >"$d/app/view/sub/Drawing.cpp"
  printf '#pragma once\n#include "view/View.h"\n' >"$d/app/pane/Pane.h"
  printf '#include "window/Window.h"\n#include "pane/Pane.h"\n' >"$d/app/window/Window.cpp"
  echo '#pragma once' >"$d/app/window/Window.h"
  printf '#include "window/Window.h"\n' >"$d/app/main.cpp"
  # Tests may include any layer.
  printf '#include "window/Window.h"\n' >"$d/app/tests/WindowTest.cpp"
  printf '#include "page/Page.h"\n' >"$d/kit/page/Page.cpp"
}

# expect CASE STATUS PATTERN [ARGS...]: the check on $tmp/CASE exits with STATUS and prints PATTERN.
expect() {
  local case=$1 status=$2 pattern=$3
  shift 3
  local out rc=0
  out=$(python3 "$check" --root "$tmp/$case" "$@" 2>&1) || rc=$?
  if [ "$rc" -ne "$status" ] || ! grep -qF -- "$pattern" <<<"$out"; then
    echo "FAIL $case: expected exit $status and '$pattern', got exit $rc:"
    echo "$out" | sed 's/^/    /'
    failures=$((failures + 1))
  else
    echo "ok   $case"
  fi
}

tree "$tmp/clean"
expect clean 0 "follow the map"
expect clean 0 "window -> pane: 1" --graph

tree "$tmp/upward"
printf '#include "base/Settings.h"\n#include "window/Window.h"\n' >"$tmp/upward/app/view/sub/Drawing.cpp"
expect upward 1 'app/view/sub/Drawing.cpp:2: view (layer 2) includes "window/Window.h" of window (layer 3)'

tree "$tmp/circle"
printf '#pragma once\n#include "pane/Pane.h"\n' >"$tmp/circle/app/view/Local.h"
expect circle 1 "include cycle among pane view"

tree "$tmp/module"
printf '#include "page/Page.h"\n#include "view/View.h"\n' >"$tmp/module/kit/page/Page.cpp"
expect module 1 "kit/page/Page.cpp:2: includes the app's \"view/View.h\""

tree "$tmp/unmapped"
mkdir "$tmp/unmapped/app/extra"
printf '#include "base/Settings.h"\n' >"$tmp/unmapped/app/extra/Extra.cpp"
expect unmapped 1 "folder extra is in no layer"

# The known list: what it holds passes, a new upward include still fails, and an entry the tree
# no longer needs is named.
tree "$tmp/known"
printf '#include "base/Settings.h"\n#include "window/Window.h"\n' >"$tmp/known/app/view/sub/Drawing.cpp"
printf "cycle: pane view window\napp/view/sub/Drawing.cpp: window/Window.h\napp/view/View.cpp: window/Window.h\n" >"$tmp/known.txt"
expect known 0 "drop it from the known list: app/view/View.cpp: window/Window.h" --known "$tmp/known.txt"
printf '#pragma once\n#include "window/Window.h"\n' >"$tmp/known/app/pane/Pane.h"
expect known 1 'app/pane/Pane.h:2: pane (layer 2) includes "window/Window.h"' --known "$tmp/known.txt"

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
echo "all cases passed"
