#!/bin/sh
# Screenshots of the tab that builds a signing request: the add-files step, the signer step with
# two documents and three signers in order, the prepare step with a field of each kind placed and
# one selected, the review sheet and the sent view.
#
#   scripts/sign-task-create-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -eu
build=${1:-build}
out=${2:-$build/screenshots}
demo=$build/bin/sign_task_create_demo
[ -x "$demo" ] || { echo "no $demo: build the tests first" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mutool create -o "$work/Supplier contract.pdf" /dev/stdin <<'PAGE'
%%MediaBox 0 0 612 792
BT /F1 24 Tf 72 700 Td (Supplier contract) Tj ET
PAGE
cp "$work/Supplier contract.pdf" "$work/Annex A.pdf"
for step in files signers prepare review sent; do
  xvfb-run -a -s "-screen 0 1200x760x24" "$demo" --step $step --pdf "$work/Supplier contract.pdf" \
    --pdf "$work/Annex A.pdf" --out "$out/sign-task-create-$step.png"
done
ls -1 "$out"
