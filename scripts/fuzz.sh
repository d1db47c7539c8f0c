#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one: scripts/fuzz.sh <name> [seconds]
# New inputs go to build/fuzz/corpus-<name>; the seed corpus fuzz/corpus/<name> is read only.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
name="$1"; seconds="${2:-600}"
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DTAFELWERK_FUZZ=ON -DTAFELWERK_TESTS=ON -DTAFELWERK_BENCH=OFF >/dev/null
cmake --build build/fuzz --target "fuzz_$name"
mkdir -p "build/fuzz/corpus-$name"
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
"build/fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 \
  "build/fuzz/corpus-$name" "fuzz/corpus/$name"
