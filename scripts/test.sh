#!/usr/bin/env bash
# Installs what is needed, configures, builds and runs every test, then runs them again under two
# decimal-comma locales; meanwhile builds the whole tree once more with AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer and runs every module's tests in it, the script tests
# of the real app and the programs on X servers among them, and beside them the app once on three
# large files; beside the sanitizer tests builds the fuzz targets and runs each for a fixed time on
# its seeds (fuzz/run.sh), so that a crash or a sanitizer report of any of them fails.
#
# Each stage's wall time and the compiler cache's hit rate are printed at the end, also when a
# stage fails. The release tree carries line tables only (-g1), as does the sanitizer tree,
# enough for symbolised reports and debuggers' backtraces; the sanitizer tree is removed once its
# tests have run.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
# A compile of the sanitizer tree takes up to about a GiB and a half, a linked test program of it
# more: its builds take no more jobs than the memory holds beside the tests that run meanwhile.
memory_gib=$(awk '/^MemTotal:/ { print int($2 / 1048576) }' /proc/meminfo)
sanitizer_jobs=$(( memory_gib * 2 / 3 < jobs ? memory_gib * 2 / 3 : jobs ))
[ "$sanitizer_jobs" -ge 1 ] || sanitizer_jobs=1
lines_only=(-DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1)
release_flags=(-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")
disk() {  # the space left, and what each tree takes of it
  df -h . | awk 'NR == 2 { print "disk: " $4 " free" }'
  { du -sh build build-asan build-fuzz 2>/dev/null || true; } | awk '{ print "disk: " $2 " takes " $1 }'
}
# Both trees compile the libraries a few files a unit: the headers and the inline code (Qt's, the
# standard library's, and in the sanitizer tree their checks) that the files share are then
# compiled once a unit, not once a file.
unity=(-DORLO_UNITY_LIBRARIES=ON)
# Each test suite runs in one process: most test cases take less time than a process takes to
# start (a sanitizer build's well over a second). Every case still runs, as the counts say.
per_suite=(-DORLO_TESTS_PER_SUITE=ON)
# counts STAGE DIR: the test cases the last run_tests in DIR ran, skipped (with each reason) and
# failed, from the results each test program wrote.
counts() {
  python3 scripts/test-counts.py "$1" "$2" "$2"/Testing/ctest-results-1.xml "$2"/Testing/ctest-results-2.xml
}

# The compiler cache lives in the user's cache folder, outside the clone, and is keyed on paths
# relative to the clone, so that a run in a fresh clone finds what an earlier one compiled.
# Nothing below needs it warm.
export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-12G}"
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
# Precompiled headers: the cache may reuse an object built over the same header.
export CCACHE_SLOPPINESS=pch_defines,time_macros
# Text recognition runs on OpenMP, whose threads spin on every processor while they wait: with a
# test on each processor, a few recognising tests at once starve the rest (the recognition tests
# took twice as long and used twice the processor time). One thread a recogniser in the tests.
export OMP_THREAD_LIMIT=1

stage_names=() stage_seconds=()
# The tests that passed on their second run, also those of a stage run in the background.
retried_list=$(mktemp)
run_started=$(date +%s)
stage() {  # stage NAME: ends the stage before, starts this one
  stage_end
  stage_current=$1 stage_started=$(date +%s)
  echo "== $1 =="
}
stage_end() {
  if [ -n "${stage_current:-}" ]; then
    stage_names+=("$stage_current") stage_seconds+=($(( $(date +%s) - stage_started )))
    stage_current=
  fi
}
cache_stats() {  # prints hits and misses since the counters were zeroed
  command -v ccache >/dev/null || return 0
  ccache --print-stats 2>/dev/null | awk '
    /^direct_cache_hit|^preprocessed_cache_hit/ { hit += $2 } /^cache_miss/ { miss += $2 }
    END { n = hit + miss; printf "compiler cache: %d hits, %d misses (%.1f%% hits)\n", hit, miss, n ? 100 * hit / n : 0 }'
}
summary() {
  local status=$?
  stage_end
  echo
  echo "== times (load average $(cut -d' ' -f1-3 /proc/loadavg), $jobs processors) =="
  for i in "${!stage_names[@]}"; do
    printf '%-34s %3dm%02ds\n' "${stage_names[$i]}" $(( stage_seconds[i] / 60 )) $(( stage_seconds[i] % 60 ))
  done
  local total=$(( $(date +%s) - run_started ))
  printf '%-34s %3dm%02ds\n' total $(( total / 60 )) $(( total % 60 ))
  cache_stats
  # A test that failed and then passed is named here, to be mended, not forgotten.
  sed 's/^/passed on retry: /' "$retried_list"
  rm -f "$retried_list"
  [ "$status" -eq 0 ] || echo "test.sh: failed in stage '${stage_names[-1]:-start}'" >&2
  return "$status"
}
# Tests run in the background (below): a run that fails elsewhere takes them down with it.
descendants() { local p; for p in $(pgrep -P "$1"); do descendants "$p"; echo "$p"; done; }
stop_background_tests() {  # (a background job ignores SIGINT)
  [ -n "${background_pid:-}" ] || return 0
  kill -TERM $(descendants "$background_pid") "$background_pid" 2>/dev/null || true
  wait "$background_pid" 2>/dev/null || true
  background_pid=
}
stop_fuzz_targets() {
  [ -n "${fuzz_pid:-}" ] || return 0
  kill -TERM $(descendants "$fuzz_pid") "$fuzz_pid" 2>/dev/null || true
  wait "$fuzz_pid" 2>/dev/null || true
  fuzz_pid=
}
stop_large_files_test() {
  [ -n "${large_files_pid:-}" ] || return 0
  kill -TERM $(descendants "$large_files_pid") "$large_files_pid" 2>/dev/null || true
  wait "$large_files_pid" 2>/dev/null || true
  large_files_pid=
}
trap 'stop_background_tests; stop_fuzz_targets; stop_large_files_test; stop_sanitizer_build || true; summary' EXIT

# run_tests DIR CTEST-ARGS...: runs the tests; those that fail run once more, and the run fails
# only if one fails again. Those that pass the second time are listed at the end.
run_tests() {
  local dir=$1
  shift
  # Each run counts only what it ran itself (counts, above).
  find "$dir" -type d -name gtest-results -prune -exec rm -rf {} +
  rm -f "$dir"/Testing/ctest-results-[12].xml
  if (cd "$dir" && ctest --output-junit Testing/ctest-results-1.xml "$@"); then
    return 0
  fi
  local failed
  failed=$(cut -d: -f2- "$dir/Testing/Temporary/LastTestsFailed.log")
  echo "== running the failed tests once more =="
  (cd "$dir" && ctest --rerun-failed --output-junit Testing/ctest-results-2.xml "$@")
  printf '%s\n' $failed >> "$retried_list"
}

# seed_costs DIR: a tree whose tests have never run starts the slowest known ones first.
seed_costs() {
  mkdir -p "$1/Testing/Temporary"
  [ -f "$1/Testing/Temporary/CTestCostData.txt" ] ||
    grep -v '^#' scripts/test-costs.txt > "$1/Testing/Temporary/CTestCostData.txt"
}

# The sanitizer tree compiles beside the release tests, at the lowest priority and half its jobs
# (memory): the tests leave much of the machine idle while they wait on windows and processes.
# It stops when they end and the build goes on in the foreground with all its jobs; what failed
# beside the tests (a compiler the kernel ended for memory, say) is built again there, and a fault
# of the code fails there. The demo windows, which nothing here runs, are built by the release
# tree only.
sanitizer_configure=(cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORLO_SANITIZE=ON
                     "${lines_only[@]}" -DORLO_BUILD_BENCH=OFF -DORLO_BUILD_DEMOS=OFF "${per_suite[@]}" "${unity[@]}")
start_sanitizer_build() {
  setsid bash -c '"$@" > build/sanitizer-build.log 2>&1 && exec nice -n 19 cmake --build build-asan -j "$0" >> build/sanitizer-build.log 2>&1' \
    $(( (sanitizer_jobs + 1) / 2 )) "${sanitizer_configure[@]}" &
  sanitizer_pid=$!
}
stop_sanitizer_build() {  # ends the background build; says what failed in it
  [ -n "${sanitizer_pid:-}" ] || return 0
  local pid=$sanitizer_pid status=0
  sanitizer_pid=
  if kill -0 "$pid" 2>/dev/null; then
    kill -INT -- "-$pid" 2>/dev/null || true
    wait "$pid" || true
  else
    wait "$pid" || status=$?
  fi
  if [ "$status" -ne 0 ]; then
    echo "test.sh: the sanitizer build beside the tests failed ($(awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo) MiB free now):"
    { grep -A 12 '^FAILED: ' build/sanitizer-build.log || tail -n 20 build/sanitizer-build.log; } | head -n 60
  fi
}

stage install
scripts/install-deps.sh
command -v ccache >/dev/null && ccache -z >/dev/null

stage "app layers"
# The app's folders include each other only down the map of app/README.md.
python3 scripts/check-app-layers.py --known scripts/app-layers-known.txt

disk
stage "release: configure"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${release_flags[@]}" -DORLO_WERROR=ON "${per_suite[@]}" "${unity[@]}"
stage "release: build"
cmake --build build -j "$jobs"
disk
start_sanitizer_build
stage "release: tests"
seed_costs build
run_tests build -j "$jobs" --output-on-failure --timeout 600
counts release build
# As a German or French desktop starts the programs: numbers written into files and read from
# them must not follow the locale (scripts/comma-locale-tests.sh runs the same by hand). These two
# runs go on in the background, beside the rest of the sanitizer build and its tests, each stage
# with two thirds of the jobs: the release tests leave a third of the machine idle as their script
# tests wait on their X servers and the slowest suites end. Their output follows the sanitizer tests'.
for locale in de_DE.UTF-8 fr_FR.UTF-8; do
  [ "$(LC_ALL=$locale /usr/bin/printf '%.1f' 1.5)" = "1,5" ] || { echo "test.sh: no $locale" >&2; exit 1; }
done
side_jobs=$(( (2 * jobs + 2) / 3 ))
decimal_comma_tests() {
  local started=$(date +%s)
  for locale in de_DE.UTF-8 fr_FR.UTF-8; do
    echo "== release: tests under $locale =="
    LC_ALL=$locale LANG=$locale run_tests build -j "$side_jobs" --output-on-failure --timeout 600
    counts "$locale" build
  done
  echo $(( $(date +%s) - started )) > build/decimal-comma-seconds
}
decimal_comma_tests > build/decimal-comma-tests.log 2>&1 &
background_pid=$!
# wait_background_tests: prints the background tests' output and fails if they failed
wait_background_tests() {
  local status=0
  wait "$background_pid" || status=$?
  background_pid=
  cat build/decimal-comma-tests.log
  [ ! -f build/decimal-comma-seconds ] ||
    stage_names+=("(beside) decimal-comma runs") stage_seconds+=("$(cat build/decimal-comma-seconds)")
  [ "$status" -eq 0 ] || { echo "test.sh: the decimal-comma runs failed (above)" >&2; return "$status"; }
}

stage "sanitizers: build (rest)"
stop_sanitizer_build
"${sanitizer_configure[@]}" > /dev/null
cmake --build build-asan -j "$sanitizer_jobs"
disk
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:suppressions="$PWD/scripts/asan.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp"
# The fuzz targets build and run beside the sanitizer tests, at a low priority with a quarter of
# the jobs, two targets at a time for 25 s each (the suppressions above apply to them too).
fuzz_targets() {
  local started=$(date +%s) status=0
  FUZZ_JOBS=$(( (jobs + 3) / 4 )) nice -n 10 fuzz/build.sh build-fuzz && nice -n 10 fuzz/run.sh build-fuzz 25 2 ||
    status=$?
  echo $(( $(date +%s) - started )) > build/fuzz-seconds
  return "$status"
}
fuzz_targets > build/fuzz-targets.log 2>&1 &
fuzz_pid=$!
stage "sanitizers: tests"
# Every module's tests in one run, the app's among them: the script tests that drive the real app
# on X servers of their own, dealt round their lanes (app/tests/CMakeLists.txt) and started first
# so that their waits overlap the other tests' work; the programs on X servers of their own (the
# pop-ups, the GPU tests on Mesa's software rasteriser, the screen capture, the clipboard, the
# sign-in window and the web-page conversion, whose web engine runs with two checks off, as their
# registration says); the account tests with a private keyring. Beside them the app once on three
# large files.
seed_costs build-asan
sanitizer_labels='engine|platform|conversion|conversionkit|pagemind|kit|app|components|drawview|launcher'
app/tests/large-files-test.sh build-asan/bin/OrloPDF_reporting > build/large-files-test.log 2>&1 &
large_files_pid=$!
# The installed-app test stays out: here the app's layers are shared libraries made for this tree
# alone (app/CMakeLists.txt), which no prefix installs.
run_tests build-asan -j "$side_jobs" --output-on-failure --timeout 900 -L "$sanitizer_labels" -E '^app_installed_test$'
counts sanitizers build-asan
large_files_status=0
wait "$large_files_pid" || large_files_status=$?
large_files_pid=
cat build/large-files-test.log
[ "$large_files_status" -eq 0 ] || { echo "test.sh: the large-file launch failed (above)" >&2; exit "$large_files_status"; }
disk
rm -rf build-asan
stage "release: decimal-comma runs (the rest)"
wait_background_tests

stage "fuzz targets: build and run (the rest)"
fuzz_status=0
wait "$fuzz_pid" || fuzz_status=$?
fuzz_pid=
cat build/fuzz-targets.log
[ ! -f build/fuzz-seconds ] || stage_names+=("(beside) fuzz targets") stage_seconds+=("$(cat build/fuzz-seconds)")
[ "$fuzz_status" -eq 0 ] || { echo "test.sh: the fuzz targets failed (above)" >&2; exit "$fuzz_status"; }
disk
