#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and runs each for a while.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 60)
# VANTOR_JOBS limits the build's parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bash scripts/install-deps.sh
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVANTOR_FUZZ=ON -DVANTOR_SANITIZE=ON -DVANTOR_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "${VANTOR_JOBS:-$(nproc)}" --target vantor_fuzz_targets
mapfile -t targets < <(find build-fuzz/bin -maxdepth 1 -type f -name '*fuzz*' -perm -u+x | sort)
[ ${#targets[@]} -eq 0 ] && { echo "fuzz: no fuzz targets built"; exit 0; }
for t in "${targets[@]}"; do
  name=$(basename "$t")
  corpus=$(find . -path "*/tests/corpus/$name" -type d -not -path './build*' | head -n 1)
  work=build-fuzz/corpus/$name
  mkdir -p "$work"
  echo "=== $name ($seconds s) ==="
  "$t" -max_total_time="$seconds" "$work" ${corpus:+"$corpus"}
done
