#!/usr/bin/env bash
# Builds the engine's libFuzzer target with clang, AddressSanitizer and UndefinedBehaviorSanitizer.
# Not part of the default build. Usage: fuzz/build.sh [out-dir]   (default: build-fuzz)
# Run:  build-fuzz/engine_page_fuzzer -max_total_time=1800 -rss_limit_mb=4096 -timeout=25 \
#         build-fuzz/corpus fuzz/seeds
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-fuzz}
mkdir -p "$out/obj" "$out/corpus"
flags=(-std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -Iengine
       $(pkg-config --cflags freetype2 harfbuzz tinyxml2))
objs=()
for src in $(find engine/core -name '*.cpp' | sort) fuzz/engine_page_fuzzer.cpp; do
  obj="$out/obj/$(echo "$src" | tr '/' '_').o"
  if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ] || [ engine/core -nt "$obj" ]; then
    clang++ "${flags[@]}" -c "$src" -o "$obj" &
  fi
  objs+=("$obj")
done
wait
clang++ -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined "${objs[@]}" -o "$out/engine_page_fuzzer" \
  /usr/lib/libmupdf.a /usr/lib/libmupdf-third.a -lmujs -lgumbo -lopenjp2 -ljbig2dec -ljpeg -lz -lm \
  $(pkg-config --libs freetype2 harfbuzz tinyxml2) -lpthread
echo "built $out/engine_page_fuzzer"
