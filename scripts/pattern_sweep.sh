#!/usr/bin/env bash
# Runs the cases of bench_PatternSweep one process each, several at once, each pinned to a core of
# its own and stopped after a time limit, and prints a table: case, milliseconds, peak MB (or
# "timeout" / "crash", or "oom" where the paint ended with the message of memory running out).
# The worst cases per device follow the table.
#   scripts/pattern_sweep.sh <regex of cases> [--bench build/bench/bench/bench_PatternSweep]
#                            [--cores 4,5,6,7] [--limit 60] [--out file.tsv]
set -uo pipefail
filter="${1:?a regular expression of case names}"
shift
bench=build/bench/bench/bench_PatternSweep
cores=$(seq -s, 0 $(($(nproc) - 1)))
limit=60
out=/dev/stdout
while [ $# -gt 0 ]; do
  case "$1" in
    --bench) bench="$2"; shift 2 ;;
    --cores) cores="$2"; shift 2 ;;
    --limit) limit="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done
export QT_QPA_PLATFORM=offscreen
IFS=, read -r -a coreList <<<"$cores"
cases=$("$bench" --benchmark_list_tests --benchmark_filter="$filter" 2>/dev/null)
tmp=$(mktemp -d)
run_one() {
  local core="$1" name="$2" bench="$3" limit="$4"
  local result
  result=$(timeout "$limit" taskset -c "$core" "$bench" --benchmark_filter="^${name}/" \
           --benchmark_format=csv 2>/dev/null | tail -n 1)
  local rc=$?
  if [ $rc -eq 124 ]; then printf '%s\ttimeout\t-\n' "$name"; return; fi
  # A paint that ran out of memory ends with the program's message, the process running.
  if printf '%s' "$result" | grep -q "Zu wenig Arbeitsspeicher"; then printf '%s\toom\t-\n' "$name"; return; fi
  # name,iterations,real_time,cpu_time,time_unit,bytes_per_second,items_per_second,label,error_occurred,error_message,<counters>
  local ms peak
  ms=$(printf '%s' "$result" | awk -F, '{print $3}')
  peak=$(printf '%s' "$result" | awk -F, '{print $NF}')
  # A case that failed its own check (an element grid that painted no element) names it.
  if printf '%s' "$result" | awk -F, '{exit !($9 == "true")}'; then
    printf '%s\terror: %s\t-\n' "$name" "$(printf '%s' "$result" | awk -F, '{print $10}')"; return
  fi
  if [ -z "$ms" ] || ! printf '%s' "$result" | grep -q "$name"; then printf '%s\tcrash\t-\n' "$name"; return; fi
  printf '%s\t%.1f\t%.1f\n' "$name" "$ms" "$peak"
}
n=${#coreList[@]}
printf '%s\n' $cases | sed 's|/iterations:1/real_time$||' > "$tmp/cases"
# One list per core, each run in turn on its core.
for ((k = 0; k < n; k++)); do
  (awk -v n="$n" -v k="$k" '(NR - 1) % n == k' "$tmp/cases" | while read -r name; do
     run_one "${coreList[$k]}" "$name" "$bench" "$limit"
   done > "$tmp/part$k.tsv") &
done
wait
cat "$tmp"/part*.tsv > "$tmp/table.tsv"
sort "$tmp/table.tsv" > "$out"
rm -rf "$tmp"
