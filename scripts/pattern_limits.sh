#!/usr/bin/env bash
# Runs cases of bench_PatternSweep under address-space limits (ulimit -v) and prints what each
# run came to: "ok" (the paint ended), "oom" (it ended with the program's message "Zu wenig
# Arbeitsspeicher"), "no device" (the bitmap to paint on could not be had), "crash", "hang"
# (stopped after the time limit having hardly run) or "slow" (stopped after it, busy); a run that
# ended also says whether its picture (window, A4 at 600 dpi, every fourth pixel of the 10,000²
# bitmap) is the one the run without a limit painted. A case first runs without a limit, which
# gives the address space it needs (the bench's address_MB, the process's VmPeak); the limits are
# that plus each of the margins given (MiB, negative: below it).
#   scripts/pattern_limits.sh <regex of cases> [--bench build/bench/bench/bench_PatternSweep]
#                             [--margins -100,-40,0,20,40,60,80,100,150] [--limit 1200] [--core 5]
# The records of ../shared/findings are cases when TAFELWERK_SWEEP_RECORDS names that folder.
set -uo pipefail
filter="${1:?a regular expression of case names}"
shift
bench=build/bench/bench/bench_PatternSweep
margins=-100,-40,0,20,40,60,80,100,150
limit=1200
core=0
while [ $# -gt 0 ]; do
  case "$1" in
    --bench) bench="$2"; shift 2 ;;
    --margins) margins="$2"; shift 2 ;;
    --limit) limit="$2"; shift 2 ;;
    --core) core="$2"; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done
export QT_QPA_PLATFORM=offscreen
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# One run of the case under the limit in KiB ("none": unlimited), its output in $tmp/<out>.
run() {
  local name="$1" kib="$2" out="$3"
  local folder="$tmp/$out"
  mkdir -p "$folder"
  (
    [ "$kib" != none ] && ulimit -v "$kib"
    TAFELWERK_BENCH_PICTURES="$folder" exec /usr/bin/time -f "%U %S" -o "$folder/cpu.txt" \
      timeout "$limit" taskset -c "$core" "$bench" --benchmark_filter="^${name}/" --benchmark_format=csv
  ) >"$folder/out.csv" 2>"$folder/err.txt"
  local rc=$?
  # Stopped after the time limit: a hang where it hardly ran (a fill waiting for a thread that
  # never came), else only slow on a busy machine.
  if [ $rc -eq 124 ]; then
    local cpu
    cpu=$(awk 'END { printf "%d", $1 + $2 }' "$folder/cpu.txt" 2>/dev/null)
    if [ "${cpu:-0}" -lt $((limit / 10)) ]; then echo "hang (${cpu:-0} s run)"; else echo "slow (${cpu} s run)"; fi
    return
  fi
  if grep -q "Zu wenig Arbeitsspeicher" "$folder/out.csv"; then echo oom; return; fi
  if grep -q "could not be had" "$folder/out.csv"; then echo "no device"; return; fi
  if [ $rc -ne 0 ] || ! grep -q "${name}" "$folder/out.csv"; then echo "crash($rc)"; return; fi
  echo ok
}
# The run's picture against the unlimited run's.
compare() {
  local a b
  a=$(ls "$tmp/$1"/*.png 2>/dev/null | head -n 1)
  b=$(ls "$tmp/$2"/*.png 2>/dev/null | head -n 1)
  [ -n "$a" ] && [ -n "$b" ] || return
  if cmp -s "$a" "$b"; then echo same; return; fi
  python3 "$here/png_difference.py" "$a" "$b"
}
cases=$("$bench" --benchmark_list_tests --benchmark_filter="$filter" 2>/dev/null | sed 's|/iterations:1/real_time$||')
printf 'case\tlimit\toutcome\tpicture\n'
for name in $cases; do
  outcome=$(run "$name" none free)
  # The address space the paint needed: the column address_MB of the unlimited run.
  header=$(grep -m1 '^name' "$tmp/free/out.csv")
  column=$(printf '%s\n' "$header" | tr ',' '\n' | grep -n '"\?address_MB"\?' | cut -d: -f1)
  space=$(grep "${name}" "$tmp/free/out.csv" | tail -n 1 | cut -d, -f"${column:-1}")
  peak=$(python3 -c "print(int(float('${space:-0}') * 1024))")
  printf '%s\tnone (needs %d MiB)\t%s\t\n' "$name" $((peak / 1024)) "$outcome"
  [ "$outcome" = ok ] || continue
  IFS=, read -r -a list <<<"$margins"
  for m in "${list[@]}"; do
    outcome=$(run "$name" $((peak + m * 1024)) "m$m")
    picture=""
    [ "$outcome" = ok ] && picture=$(compare "m$m" free)
    printf '%s\t%+d MiB\t%s\t%s\n' "$name" "$m" "$outcome" "$picture"
  done
done
