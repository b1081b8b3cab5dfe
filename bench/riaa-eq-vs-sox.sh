#!/usr/bin/env bash
# RIAA equalisation speed: frames per second through the filter's transform
# (bench/riaa), then riaa-eq and SoX's "riaa" effect timed as whole
# processes on the same 10-minute 44.1 kHz stereo file, and their ratio.
# Usage: bench/riaa-eq-vs-sox.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
for program in "$build/bin/riaa-eq" "$build/bin/riaa_bench"; do
  [ -x "$program" ] || { echo "missing $program: build first (cmake --build $build)"; exit 1; }
done
command -v sox >/dev/null || { echo "sox is not installed: run scripts/install-deps.sh"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VANTOR_REGISTRY="$work/registry.db" VANTOR_SYSTEM_ROOT="$work/system"

echo "== Transform, stereo frames per second =="
"$build/bin/riaa_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null |
  awk '/_median/ { for (i = 1; i <= NF; i++) if ($i ~ /^items_per_second=/) { sub("items_per_second=", "", $i); print $1, $i, $(i+1), $(i+2) } }'

echo "== Whole process on a 10-minute 44.1 kHz stereo file =="
# Quiet enough that neither equaliser clips the lifted bass.
sox -q -n -r 44100 -c 2 -b 16 "$work/in.wav" synth 600 pinknoise vol 0.1
seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null; end=$(date +%s.%N); echo "$end - $start" | bc -l; }
best() { # the best of three runs: the figure least disturbed by other load
  local best="" t
  for _ in 1 2 3; do
    t=$(seconds "$@")
    if [ -z "$best" ] || (( $(echo "$t < $best" | bc -l) )); then best=$t; fi
  done
  echo "$best"
}
ours=$(best "$build/bin/riaa-eq" "$work/in.wav" "$work/ours.wav")
theirs=$(best sox -q "$work/in.wav" "$work/sox.wav" riaa)
printf 'riaa-eq (high quality): %.3f s\n' "$ours"
printf 'sox riaa:               %.3f s\n' "$theirs"
printf 'ratio sox / riaa-eq:    %.2f\n' "$(echo "$theirs / $ours" | bc -l)"
