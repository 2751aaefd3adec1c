#!/bin/sh
# Usage: reproduce.sh PROGRAM ENTRY SUPPRESSIONS
# Shows that a leak LeakSanitizer reports is the third party's: PROGRAM, a few lines that use the
# library as the app does and give back all they are given, leaks; the suppression file lists
# ENTRY; and with ENTRY as the only suppression nothing is left to report.
set -u
program=$1 entry=$2 suppressions=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
grep -qxF "leak:$entry" "$suppressions" || { echo "reproduce.sh: $suppressions lists no leak:$entry" >&2; exit 1; }
unset LSAN_OPTIONS SANE_CONFIG_DIR
options=detect_leaks=1:fast_unwind_on_malloc=0:malloc_context_size=64
# Some libraries leak only as their threads happen to be timed (ONNX Runtime's pool, under load):
# a few runs, the first that leaks is the one looked at.
leaked=
for run in 1 2 3 4 5; do
    if ! ASAN_OPTIONS=$options "$program" > "$work/bare.log" 2>&1; then
        leaked=$run
        break
    fi
done
# A run that leaks nothing proves nothing either way (ONNX Runtime's leak does not show under the
# test command's environment): it is said, and the entry stays until it is looked at.
if [ -z "$leaked" ]; then
    echo "reproduce.sh: $program leaked nothing in five runs here: leak:$entry may be able to go"
    exit 0
fi
grep -q "LeakSanitizer: detected memory leaks" "$work/bare.log" || { cat "$work/bare.log"; exit 1; }
grep -q "$entry" "$work/bare.log" || { cat "$work/bare.log"; echo "reproduce.sh: no frame of $entry" >&2; exit 1; }
echo "leak:$entry" > "$work/one.supp"
if ! LSAN_OPTIONS=suppressions="$work/one.supp" ASAN_OPTIONS=$options "$program" > "$work/suppressed.log" 2>&1; then
    cat "$work/suppressed.log"
    echo "reproduce.sh: more leaks than leak:$entry covers" >&2
    exit 1
fi
echo "$program: its leaks are all under leak:$entry"
