#!/usr/bin/env bash
# Sets up, builds and runs every test of Vexo Graph, after checking that the product
# folders are formatted with .clang-format and that recent commit subjects are short:
#   1. the sanitizer build (ASan + UBSan, pooled records from the heap): all tests but
#      the ones that look inside the pools or replace the C allocator;
#   2. the plain build: all tests, the fuzz seeds and a smoke run of the benchmarks;
#   3. the fuzz build (clang, libFuzzer): every fuzz target for a bounded time, and the
#      check of the folders' include levels.
# Without a display, everything runs under Xvfb. Every stage runs even when one before it
# had failing tests (a build that fails stops the run); each stage's time and its ten
# slowest tests are printed, and at the end the time of every stage and the count of all
# tests.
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

clock() { # seconds as "m min s s"
  printf '%d min %02d s' $(($1 / 60)) $(($1 % 60))
}

summary=()   # one line per stage: its times and ctest's closing count
passed=0
failed=0
status=0

# Runs ctest on a build folder with the extra arguments; records the counts and prints the
# ten slowest tests.
run_tests() { # stage name, build dir, ctest arguments...
  local stage=$1 dir=$2; shift 2
  local log="$dir/ctest-output.txt"
  local rc=0
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure "$@" 2>&1 | tee "$log" || rc=$?
  [ "$rc" -eq 0 ] || status=1
  echo "-- $stage: the ten slowest tests"
  grep -E '^ *[0-9]+/[0-9]+ +Test +#[0-9]+: ' "$log" |
    sed -E 's/^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 \1/' |
    sort -rn | head -10 | awk '{ printf "   %8.1f s  %s\n", $1, $2 }' || true
  local line total fails
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -1 || true)
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
  fails=$(sed -E 's/.* ([0-9]+) tests failed.*/\1/' <<<"$line")
  if [ -z "$line" ]; then
    line="ctest printed no count"
    status=1
  else
    passed=$((passed + total - fails))
    failed=$((failed + fails))
  fi
  stage_result="$line"
}

stage() { # name, build dir, configure arguments, then "--" and ctest arguments
  local name=$1 dir=$2; shift 2
  local cfg=()
  while [ "$1" != "--" ]; do cfg+=("$1"); shift; done
  shift
  echo "== $name"
  local start=$SECONDS
  if [ "$name" = "fuzz build (clang, libFuzzer)" ]; then
    CC=clang CXX=clang++ configure "$dir" "${cfg[@]}"
  else
    configure "$dir" "${cfg[@]}"
  fi
  cmake --build "$dir" -j "$jobs"
  local built=$SECONDS
  run_tests "$name" "$dir" "$@"
  local done=$SECONDS
  local line="$name: build $(clock $((built - start))), tests $(clock $((done - built)));"
  line+=" $stage_result"
  echo "-- $line"
  summary+=("$line")
}

all_start=$SECONDS
echo "== the sources' form and the commit subjects"
bash scripts/check_format.sh || status=1
bash scripts/check_commits.sh || status=1
stage "sanitizer build (ASan + UBSan, heap pools)" build/asan \
  -DCMAKE_BUILD_TYPE=Debug -DVEXO_SANITIZE=ON -DVEXO_POOL_HEAP=ON -- -LE 'pool|alloc|bench|fuzz'
stage "plain build" build/plain -DCMAKE_BUILD_TYPE=Release -- -LE 'fuzz'
stage "fuzz build (clang, libFuzzer)" build/fuzz \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXO_FUZZ=ON -- -L 'fuzz|levels'

echo "== all stages in $(clock $((SECONDS - all_start)))"
for line in "${summary[@]}"; do echo "   $line"; done
echo "$passed passed, $failed failed"
exit "$status"
