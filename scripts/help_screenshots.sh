#!/usr/bin/env bash
# Makes the pictures of the help pages again (resources/help/html/bilder/): the help test program
# shows the windows on a private X server and photographs them. Build the tests first
# (./test.sh or cmake --build build/test --target test_dialogs_help). Look at every picture before
# you commit it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
program=build/test/tests/test_dialogs_help
[ -x "$program" ] || { echo "build $program first" >&2; exit 1; }
out="$PWD/resources/help/html/bilder"
mkdir -p "$out"
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset 2>/dev/null)
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
read -r -t 20 display <&3
QT_QPA_PLATFORM=xcb DISPLAY=":$display" TAFELWERK_HELP_SHOTS="$out" ASAN_OPTIONS=detect_leaks=0 \
  "$program" --gtest_also_run_disabled_tests --gtest_filter='HelpPages.DISABLED_Screenshots'
ls -l "$out"
