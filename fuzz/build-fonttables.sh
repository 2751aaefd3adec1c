#!/usr/bin/env bash
# Builds the font table library's libFuzzer target with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer. The font programs need nothing else, so only the library's own
# sources go in (the page functions beside it work on PDFs and stay out).
# Not part of the default build. Usage: fuzz/build-fonttables.sh [out-dir]   (default: build-fuzz)
# Run:  build-fuzz/fonttables_fuzzer -max_total_time=1800 -rss_limit_mb=2048 -timeout=10 \
#         -jobs=8 -workers=8 build-fuzz/fonttables-corpus engine/tests/fonttables/fixtures
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-fuzz}
mkdir -p "$out/fonttables-corpus"
clang++ -std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined \
  -fno-sanitize-recover=undefined -Iengine \
  $(ls engine/fonttables/*.cpp | grep -v SubsetPageFunctions) fuzz/fonttables_fuzzer.cpp $(pkg-config --cflags --libs freetype2) -o "$out/fonttables_fuzzer"
echo "built $out/fonttables_fuzzer"
