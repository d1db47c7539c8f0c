#!/usr/bin/env bash
# Set-up, Release build, then start Tafelwerk. Arguments are passed on to the program.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/setup.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true CCACHE_SLOPPINESS=pch_defines,time_macros
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAFELWERK_TESTS=OFF -DTAFELWERK_BENCH=OFF >/dev/null
cmake --build build/release --target tafelwerk
exec build/release/tafelwerk "$@"
