#!/usr/bin/env bash
# RIAA equalisation speed: frames per second through the filter's transform
# beside the floor of its recursion (bench/riaa), then riaa-eq and SoX's
# "riaa" effect timed as whole processes on the same 10-minute 44.1 kHz
# stereo file, in pairs (one run of each in turn, so that a change in the
# machine's load falls on both), and the median of the pairs' ratios:
#   - on disk, against "sox IN OUT riaa && sync OUT": riaa-eq makes its
#     output durable before it renames it into place, so SoX's output is
#     synced too;
#   - on a memory file system (/dev/shm), against plain "sox IN OUT riaa".
# Usage: bench/riaa-eq-vs-sox.sh [BUILD_DIR] [PAIRS]   (default: build 7)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
case $build in /*) ;; *) build="$PWD/$build" ;; esac
pairs=${2:-7}
for program in "$build/bin/riaa-eq" "$build/bin/riaa_bench"; do
  [ -x "$program" ] || { echo "missing $program: build first (cmake --build $build)"; exit 1; }
done
command -v sox >/dev/null || { echo "sox is not installed: run scripts/install-deps.sh"; exit 1; }

# The input and the disk outputs sit beside the build, on the file system
# the project lives on; /tmp may be a memory file system.
work=$(mktemp -d "$build/riaa-eq-bench.XXXXXX")
memory=""
if [ -d /dev/shm ] && [ -w /dev/shm ]; then memory=$(mktemp -d /dev/shm/riaa-eq-bench.XXXXXX); fi
trap 'rm -rf "$work" ${memory:+"$memory"}' EXIT
export VANTOR_REGISTRY="$work/registry.db" VANTOR_SYSTEM_ROOT="$work/system"

echo "== Transform and the floor of its recursion, stereo frames per second (medians) =="
"$build/bin/riaa_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
  awk '/_median/ { for (i = 1; i <= NF; i++) if ($i ~ /^items_per_second=/) { sub("items_per_second=", "", $i); label = ""; for (j = i + 1; j <= NF; j++) label = label " " $j; print $1, $i, label } }'

echo "== Whole process on a 10-minute 44.1 kHz stereo file =="
# Quiet enough that neither equaliser clips the lifted bass.
sox -q -n -r 44100 -c 2 -b 16 "$work/in.wav" synth 600 pinknoise vol 0.1
seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null; end=$(date +%s.%N); echo "$end - $start" | bc -l; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# paired NAME OURS_OUTPUT -- SOX COMMAND...: runs riaa-eq and the SoX command
# in turn $pairs times (after one of each unmeasured) and prints the medians
# and the median ratio.
paired() {
  local name=$1 output=$2; shift 3
  local ours theirs ratios="" oursAll="" theirsAll=""
  "$build/bin/riaa-eq" "$work/in.wav" "$output" >/dev/null
  "$@" >/dev/null
  for _ in $(seq "$pairs"); do
    ours=$(seconds "$build/bin/riaa-eq" "$work/in.wav" "$output")
    theirs=$(seconds "$@")
    oursAll+="$ours"$'\n'
    theirsAll+="$theirs"$'\n'
    ratios+="$(echo "$theirs / $ours" | bc -l)"$'\n'
  done
  printf '%s: riaa-eq %.3f s, sox %.3f s (medians of %d pairs), ratio sox / riaa-eq %.2f\n' "$name" \
    "$(printf '%s' "$oursAll" | median)" "$(printf '%s' "$theirsAll" | median)" "$pairs" \
    "$(printf '%s' "$ratios" | median)"
}

paired "on disk ($(stat -f -c %T "$work"), sox then sync)" "$work/ours.wav" -- \
  sh -c 'sox -q "$1" "$2" riaa && sync "$2"' sh "$work/in.wav" "$work/sox.wav"
if [ -n "$memory" ]; then
  paired "in memory ($(stat -f -c %T "$memory"))" "$memory/ours.wav" -- sox -q "$work/in.wav" "$memory/sox.wav" riaa
else
  echo "in memory: /dev/shm is not available here"
fi
