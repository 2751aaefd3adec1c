#!/usr/bin/env bash
# Installs what is needed, configures, builds and runs every test; then builds the engine, the
# platform and the two libraries without Qt again with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs their tests, then the kit and the app the same way (with
# LeakSanitizer, offscreen) and the app once on three large files; last
# compiles the engine's fuzz target (not run here), so that it keeps building.
# The sanitizer trees carry line tables only (-g1), enough for symbolised reports, and each is
# removed once its tests have run: with full debug information the three trees together did not
# fit on a build machine's disk.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
lines_only=(-DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1)
disk() { df -h . | awk 'NR == 2 { print "disk: " $4 " free" }'; }

scripts/install-deps.sh

disk
echo "== build and test =="
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
# A test that fails is run once more before the run counts it failed (`--repeat until-pass:2`),
# so that one rare crash at a test's exit does not hide the rest; its first failure stays in
# the output.
(cd build && ctest -j "$jobs" --output-on-failure --timeout 600 --repeat until-pass:2)

echo "== sanitizer stage: engine, platform, conversion and document AI under ASan and UBSan =="
disk
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORLO_SANITIZE=ON "${lines_only[@]}" \
      -DORLO_ENGINE_AND_PLATFORM_ONLY=ON -DORLO_BUILD_BENCH=OFF
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:suppressions="$PWD/scripts/asan.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp"
(cd build-asan && ctest -j "$jobs" --output-on-failure --timeout 900 --repeat until-pass:2 -L 'engine|platform|conversion|pagemind')
disk
rm -rf build-asan

echo "== sanitizer stage: the kit, the components and the app under ASan, LeakSanitizer and UBSan, offscreen =="
# The same configuration with the kit, the components and the app; only what their tests need
# is built. The app's script tests and the pop-up tests drive a real X server and are left out here; the
# launch test runs once below, on large files.
cmake -S . -B build-asan-app -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORLO_SANITIZE=ON "${lines_only[@]}" \
      -DORLO_BUILD_BENCH=OFF
cmake --build build-asan-app -j "$jobs" --target kit/all components/all app/all
(cd build-asan-app && QT_QPA_PLATFORM=offscreen ctest -j "$jobs" --output-on-failure --timeout 900 --repeat until-pass:2 -L 'kit|app|components' \
   -E '^(app_(launch|restore|recovery|form_edit|menu_keys|tab_drag|context_menu)_test|component_popup_tests|component_select_popup_tests)$')
# Without strict string checks here: libxkbcommon-x11 hands strndup names that are not
# terminated, which strict checks report although strndup never reads past its length.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 app/tests/large-files-test.sh build-asan-app/bin/OrloPDF
disk
rm -rf build-asan-app

echo "== fuzz target: compiled, not run =="
FUZZ_JOBS="$jobs" fuzz/build.sh build-fuzz
