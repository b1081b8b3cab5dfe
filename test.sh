#!/usr/bin/env bash
# Builds and runs every test twice: a normal build with warnings as errors,
# then an AddressSanitizer + UndefinedBehaviorSanitizer build. Exits non-zero
# when either build or either run fails.
set -uo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh || exit 1

jobs=$(nproc)
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export GTEST_COLOR=no

status=0
run_suite() {
  local name=$1 dir=$2; shift 2
  echo "=== $name build ($dir) ==="
  if ! cmake -S . -B "$dir" -G Ninja -DVANTOR_WERROR=ON "$@" >"$dir/configure.log" 2>&1; then
    cat "$dir/configure.log"; echo "$name: configure failed"; status=1; return
  fi
  if ! cmake --build "$dir" -j "$jobs"; then
    echo "$name: build failed"; status=1; return
  fi
  echo "=== $name tests ==="
  if ! ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600; then
    echo "$name: tests failed"; status=1
  fi
}

mkdir -p build build-asan
# No debug information in the normal build (at -O2: g++ 12 gives false
# -Wrestrict alarms at -O3) and only line tables in the sanitizer build:
# stack traces keep their lines, and compiling costs less.
run_suite normal build -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"
run_suite sanitizers build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DVANTOR_SANITIZE=ON -DVANTOR_BENCH=OFF

if [ $status -eq 0 ]; then echo "test.sh: both builds passed"; else echo "test.sh: FAILED"; fi
exit $status
