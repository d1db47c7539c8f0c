#!/usr/bin/env bash
# Set-up, a build of everything with AddressSanitizer and UndefinedBehaviorSanitizer, then every
# test (headless). Exits non-zero on any failure. Extra arguments go to ctest (e.g. -R base).
# The test build is unoptimised (-O0: a third less compile time, the sanitizers check the same) and
# compiles its sources in batches against a shared core, which keeps a cold build on two cores short.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
if [ "${TAFELWERK_SKIP_SETUP:-0}" != 1 ]; then
  scripts/setup.sh
fi
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true CCACHE_SLOPPINESS=pch_defines,time_macros
export QT_QPA_PLATFORM=offscreen
# The suite runs in the locale of the program's users (decimal comma in the C library); a test that
# needs another locale sets it itself.
export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
jobs="${TAFELWERK_JOBS:-$(nproc)}"
# LLVM's linker links the programs of the test build (136: tests, fuzz replays, benchmarks, tools) in a
# quarter of the time of the default one.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" \
      -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld \
      -DTAFELWERK_SANITIZE=ON -DTAFELWERK_SHARED_CORE=ON -DTAFELWERK_UNITY=ON -DTAFELWERK_TESTS=ON -DTAFELWERK_BENCH=ON >/dev/null
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs" "$@"
