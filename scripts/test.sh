#!/usr/bin/env bash
# Sets up, builds and runs every test of Vexo Graph:
#   1. the sanitizer build (ASan + UBSan, pooled records from the heap): all tests but
#      the ones that look inside the pools or replace the C allocator;
#   2. the plain build: all tests, the fuzz seeds and a smoke run of the benchmarks;
#   3. the fuzz build (clang, libFuzzer): every fuzz target for a bounded time, and the
#      check of the folders' include levels.
# Without a display, everything runs under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${VEXO_UNDER_XVFB:-}" ]; then
  bash scripts/setup.sh
  if [ -z "${DISPLAY:-}" ]; then
    export VEXO_UNDER_XVFB=1
    exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" bash "$0" "$@"
  fi
fi

jobs=$(nproc)
configure() { # dir, extra cmake arguments...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -Wno-dev "$@" >/dev/null
}

echo "== sanitizer build (ASan + UBSan, heap pools)"
configure build/asan -DCMAKE_BUILD_TYPE=Debug -DVEXO_SANITIZE=ON -DVEXO_POOL_HEAP=ON
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan -LE 'pool|alloc|bench|fuzz' -j "$jobs" --output-on-failure

echo "== plain build"
configure build/plain -DCMAKE_BUILD_TYPE=Release
cmake --build build/plain -j "$jobs"
ctest --test-dir build/plain -LE 'fuzz' -j "$jobs" --output-on-failure

echo "== fuzz build (clang, libFuzzer)"
CC=clang CXX=clang++ configure build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXO_FUZZ=ON
cmake --build build/fuzz -j "$jobs"
ctest --test-dir build/fuzz -L 'fuzz|levels' -j "$jobs" --output-on-failure
