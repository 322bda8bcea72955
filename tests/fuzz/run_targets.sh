#!/usr/bin/env bash
# Runs every fuzz target of a build for a bounded time, side by side, each on
# its committed seed corpus, and says per target how many inputs it ran and
# whether it found anything.
#
#   tests/fuzz/run_targets.sh BUILD_DIR SECONDS SEED PARALLEL [TARGET...]
#
# A target fuzz_<name> reads its seeds from tests/fuzz/corpus/<name> and, when
# there is one, its dictionary tests/fuzz/dict/<name>.dict. New inputs go to
# BUILD_DIR/fuzz/<name>/corpus (the committed corpus is only read), findings
# to BUILD_DIR/fuzz/<name>/findings, the log to BUILD_DIR/fuzz/<name>.log,
# its temporary files to BUILD_DIR/fuzz/<name>/tmp. The status is 1 when any
# target found a crash, a sanitizer report, a hang or an escaping exception.
set -uo pipefail

build=$(cd "$1" && pwd)
seconds=$2
seed=$3
parallel=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for bin in "$build"/fuzz_*; do
    [ -x "$bin" ] && targets+=("$(basename "$bin" | sed 's/^fuzz_//')")
  done
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $build" >&2
  exit 1
fi

run_one() {
  local t=$1 dir="$build/fuzz/$1"
  rm -rf "$dir/findings" "$dir/tmp"
  mkdir -p "$dir/corpus" "$dir/findings" "$dir/work" "$dir/tmp"
  local dict=()
  [ -f "$here/dict/$t.dict" ] && dict=(-dict="$here/dict/$t.dict")
  # The working folder is empty: a target must not find files of a run there.
  # Its temporary files go to a folder of the target's own, so that not even a
  # target that crashes leaves anything in the caller's temporary directory.
  (cd "$dir/work" && TMPDIR="$dir/tmp" "$build/fuzz_$t" -seed="$seed" -max_total_time="$seconds" -timeout=25 \
      -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 -artifact_prefix="$dir/findings/" \
      "${dict[@]}" "$dir/corpus" "$here/corpus/$t") >"$build/fuzz/$t.log" 2>&1
  echo $? >"$dir/status"
}
export -f run_one
export build seconds seed here

mkdir -p "$build/fuzz"
printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one {}'

failed=0
printf '%-16s %12s  %s\n' target executions result
for t in "${targets[@]}"; do
  dir="$build/fuzz/$t"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz/$t.log" | tail -1)
  status=$(cat "$dir/status" 2>/dev/null || echo 1)
  found=$(find "$dir/findings" -type f 2>/dev/null | sort)
  if [ "$status" = 0 ] && [ -z "$found" ]; then
    printf '%-16s %12s  %s\n' "$t" "${runs:-?}" "no findings"
  else
    failed=1
    printf '%-16s %12s  %s\n' "$t" "${runs:-?}" "FOUND (status $status): ${found:-see $build/fuzz/$t.log}"
    # The report, its stack and the input (libFuzzer prints small ones in Base64).
    grep -m1 -A40 -E 'ERROR:|runtime error|terminate called|uncaught|fuzz target exited' "$build/fuzz/$t.log" |
      sed 's/^/    /'
  fi
done
exit $failed
