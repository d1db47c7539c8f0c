#!/bin/sh
# Formats the tracked C++ sources (src, tests, bench, fuzz) in place with the repository's
# .clang-format. Pass file names to format only those.
set -eu
cd "$(dirname "$0")/.."
FORMAT=${CLANG_FORMAT:-clang-format-14}
command -v "$FORMAT" >/dev/null 2>&1 || FORMAT=clang-format
if [ "$#" -gt 0 ]; then
    exec "$FORMAT" -i --style=file "$@"
fi
git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h' \
    | xargs -0 -r -n 50 "$FORMAT" -i --style=file
