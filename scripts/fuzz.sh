#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (build-fuzz/) and runs each
# for SECONDS (default 600), all at once, seeded from the examples
# (TELM_FUZZ_TARGETS="a b" runs only those). Findings
# go to build-fuzz/findings/TARGET/; copy each into tests/data/fuzz/TARGET/
# once it is fixed, where the test command replays it for good.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-600}"
# Which targets to run: all unless TELM_FUZZ_TARGETS names some.
targets=${TELM_FUZZ_TARGETS:-template_fuzzer case_file_fuzzer description_fuzzer workbook_reader_fuzzer}

"$here/scripts/install-deps.sh" --fuzzing

build="$here/build-fuzz"
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -DTELM_FUZZ=ON -DBUILD_TESTING=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" \
  --target template_fuzzer case_file_fuzzer description_fuzzer workbook_reader_fuzzer

seed() {  # seed TARGET FILES...
  local target=$1
  shift
  mkdir -p "$build/corpus/$target" "$build/findings/$target"
  cp "$@" "$build/corpus/$target/" 2>/dev/null || true
  if [ -d "$here/tests/data/fuzz/$target" ]; then
    cp "$here/tests/data/fuzz/$target/"* "$build/corpus/$target/" 2>/dev/null || true
  fi
}
seed template_fuzzer "$here"/examples/templates/*.xml
seed case_file_fuzzer "$here"/examples/*.json
seed description_fuzzer "$here"/tests/data/e2e/*.xml
seed workbook_reader_fuzzer "$here"/tests/data/workbook-parts/*.txt

# libxlsxwriter 1.1.4 leaks the formula of every drop-down list kept in a
# range; that leak is the library's, not a finding of ours (whole stacks, so
# the suppression can name the library's call).
export LSAN_OPTIONS="suppressions=$here/tests/frontend/lsan-suppressions.txt:fast_unwind_on_malloc=0"

status=0
pids=()
for target in $targets; do
  "$build/bin/$target" "$build/corpus/$target" -max_total_time="$seconds" -timeout=20 \
    -rss_limit_mb=2048 -artifact_prefix="$build/findings/$target/" -print_final_stats=1 \
    >"$build/findings/$target.log" 2>&1 &
  pids+=($!)
done
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    status=1
  fi
done
for target in $targets; do
  runs=$(grep -m1 'stat::number_of_executed_units' "$build/findings/$target.log" | awk '{print $2}')
  found=$(find "$build/findings/$target" -type f | wc -l)
  echo "$target: ${runs:-?} inputs in ${seconds} s, ${found} finding(s) (log: $build/findings/$target.log)"
done
exit $status
