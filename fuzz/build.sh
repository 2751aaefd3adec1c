#!/usr/bin/env bash
# Builds the libFuzzer targets (the engine's pages, the conversion library's PDF input, the
# page-analysis JSON reader, the document-AI package reader and table recognisers, the font
# tables read on save, the XFDF and FDF import, the signature values and certificates read in
# verification) with clang, AddressSanitizer and UndefinedBehaviorSanitizer, through the CMake
# option ORLO_FUZZ, with every warning of those libraries an error. Not part of the default build.
# Usage: fuzz/build.sh [out-dir]   (default: build-fuzz)
# Run all for a fixed time on their seeds: fuzz/run.sh [out-dir] [seconds-each] (the test command
# does, 25 s each); one for longer, for instance:
#   build-fuzz/bin/engine_page_fuzzer -max_total_time=1800 -rss_limit_mb=4096 -timeout=25 \
#         build-fuzz/corpus fuzz/seeds
# Without precompiled headers: over clang's, every file of a fresh clone missed the compiler cache
# that held the same files of another clone (gcc's trees hit).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-fuzz}
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DORLO_FUZZ=ON \
      -DORLO_ENGINE_AND_PLATFORM_ONLY=ON -DORLO_BUILD_TESTS=OFF -DORLO_BUILD_BENCH=OFF -DORLO_WERROR=ON \
      -DORLO_PRECOMPILED_HEADERS=OFF
cmake --build "$out" --target fuzzers -j "${FUZZ_JOBS:-$(nproc)}"
mkdir -p "$out/corpus"
echo "built the fuzzers in $out/bin"
