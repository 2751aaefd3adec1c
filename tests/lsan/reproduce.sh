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
# As on a user's desktop: ONNX Runtime skips the work that leaks when it finds itself in a
# continuous-integration run (CI and the hosted services' own variables, as the test command's
# CI=true), and its reproducer would then leak nothing there.
unset CI TF_BUILD GITHUB_ACTIONS GITLAB_CI CIRCLECI TRAVIS JENKINS_URL CODEBUILD_BUILD_ID BUILDKITE \
      TEAMCITY_VERSION APPVEYOR BITBUCKET_BUILD_NUMBER ORT_RUNNING_UNIT_TESTS
options=detect_leaks=1:fast_unwind_on_malloc=0:malloc_context_size=64
# A program that leaks nothing shows the library no longer keeps what the entry covers: the entry
# goes, and this test with it.
if ASAN_OPTIONS=$options "$program" > "$work/bare.log" 2>&1; then
    echo "reproduce.sh: $program leaks nothing any more: remove leak:$entry from $suppressions" >&2
    exit 1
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
