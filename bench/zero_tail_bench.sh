#!/usr/bin/env bash
# Times trackmason-cli split of a take whose 19 KB of samples are followed by zeros up to 64 MiB
# (what a recorder that preallocates its file leaves) against cat reading the source twice.
# The split may take at most three times as long. Medians of RUNS runs, warm page cache.
# Usage: bench/zero_tail_bench.sh [BUILD_DIR] [WORK_DIR]
set -euo pipefail

build=${1:-build}
work=${2:-/tmp/trackmason-zero-tail}
runs=${RUNS:-9}
cli="$build/cli/trackmason-cli"
gen="$build/bench/make_poly_file"
[ -x "$cli" ] && [ -x "$gen" ] || { echo "build first: $cli and $gen" >&2; exit 2; }

rm -rf "$work"
mkdir -p "$work/out"
take="$work/take.wav"
"$gen" "$take" 2 8 9600 1  # 19200 bytes of samples
head -c $((64 * 1024 * 1024 - $(stat -c %s "$take"))) /dev/zero >>"$take"
cat "$take" >/dev/null  # warm the cache

# median SECONDS of running "$@" $runs times; the mono set of the run before is removed untimed.
median() {
  local times=() t0 t1
  for _ in $(seq "$runs"); do
    rm -rf "$work/out/take"
    t0=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s.%N)
    times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }')")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

cat_twice() { cat "$take" >/dev/null && cat "$take" >/dev/null; }
split() { "$cli" split --quiet --out "$work/out" "$take"; }
c=$(median cat_twice)
s=$(median split)
echo "64 MiB zero tail: split ${s}s, cat twice ${c}s, ratio $(awk -v s="$s" -v c="$c" 'BEGIN { printf "%.2f", s / c }') (at most 3)"
rm -rf "$work"
