#!/usr/bin/env bash
# Builds one libFuzzer target with clang and runs it: scripts/fuzz.sh <name> [seconds]
# Only the named target and the instrumented core it links are built (the core's sources in
# batches, as the test build compiles them: a cold build parses the headers once per batch);
# TAFELWERK_JOBS sets the build's jobs. New inputs go to build/fuzz/corpus-<name>; the seed
# corpus fuzz/corpus/<name> is read only.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
name="${1:?usage: scripts/fuzz.sh <name> [seconds]}"; seconds="${2:-600}"
if [ ! -f "fuzz/$name.cpp" ]; then
  echo "fuzz.sh: no fuzz target fuzz/$name.cpp" >&2
  exit 2
fi
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true CCACHE_SLOPPINESS=pch_defines,time_macros
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DTAFELWERK_FUZZ=ON -DTAFELWERK_UNITY=ON -DTAFELWERK_TESTS=ON -DTAFELWERK_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "${TAFELWERK_JOBS:-$(nproc)}" --target "fuzz_$name"
mkdir -p "build/fuzz/corpus-$name"
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
"build/fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 \
  "build/fuzz/corpus-$name" "fuzz/corpus/$name"
