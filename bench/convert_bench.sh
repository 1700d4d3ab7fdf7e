#!/usr/bin/env bash
# Times trackmason-cli split and merge on an 8-channel 24-bit 48 kHz five-minute recording
# against cat moving the same bytes, ffmpeg and sox where installed. Medians of RUNS runs,
# warm page cache. Usage: bench/convert_bench.sh [BUILD_DIR] [WORK_DIR]
set -euo pipefail

build=${1:-build}
work=${2:-/tmp/trackmason-bench}
runs=${RUNS:-5}
seconds=${SECONDS_OF_AUDIO:-300}
cli="$build/cli/trackmason-cli"
gen="$build/bench/make_poly_file"
[ -x "$cli" ] && [ -x "$gen" ] || { echo "build first: $cli and $gen" >&2; exit 2; }

rm -rf "$work"
mkdir -p "$work/out" "$work/ref"
poly="$work/take.wav"
"$gen" "$poly" 8 24 48000 "$seconds"
size=$(stat -c %s "$poly")

# median SECONDS of running "$@" $runs times
median() {
  local times=() t0 t1
  for _ in $(seq "$runs"); do
    t0=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s.%N)
    times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

peak_kib() {
  /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1
}

cat "$poly" >/dev/null  # warm the cache

tm_split() { rm -rf "$work/out/take"; "$cli" split --quiet --overwrite --out "$work/out" "$poly"; }
tm_merge() { rm -f "$work/ref/take.wav"; "$cli" merge --quiet --overwrite --out "$work/ref" "$work/out/take" take; }
tm_split
mono="$work/out/take/take_1.wav"
cat_split() {
  for _ in 1 2 3 4 5 6 7 8; do cat "$poly" >/dev/null; done
  for n in 1 2 3 4 5 6 7 8; do cat "$mono" >"$work/ref/copy_$n.wav"; done
}
cat_merge() { cat "$work"/out/take/take_?.wav >"$work/ref/cat_merged.wav"; }

t_split=$(median tm_split)
t_merge=$(median tm_merge)
t_cat_split=$(median cat_split)
t_cat_merge=$(median cat_merge)
m_split=$(peak_kib "$cli" split --quiet --overwrite --out "$work/out" "$poly")
m_merge=$(peak_kib "$cli" merge --quiet --overwrite --out "$work/ref" "$work/out/take" take)

t_ff_split=- t_ff_merge=- t_sox_split=- t_sox_merge=-
if command -v ffmpeg >/dev/null; then
  graph="[0:a]asplit=8"; maps=()
  for c in 0 1 2 3 4 5 6 7; do graph+="[s$c]"; done
  for c in 0 1 2 3 4 5 6 7; do graph+=";[s$c]pan=mono|c0=c$c[a$c]"; maps+=(-map "[a$c]" -c:a pcm_s24le "$work/ref/ff_$((c + 1)).wav"); done
  ff_split() { ffmpeg -nostdin -loglevel error -y -i "$poly" -filter_complex "$graph" "${maps[@]}"; }
  inputs=(); mgraph=""
  for c in 1 2 3 4 5 6 7 8; do inputs+=(-i "$work/out/take/take_$c.wav"); mgraph+="[$((c - 1)):a]"; done
  mgraph+="amerge=inputs=8"
  ff_merge() { ffmpeg -nostdin -loglevel error -y "${inputs[@]}" -filter_complex "$mgraph" -c:a pcm_s24le "$work/ref/ff_merged.wav"; }
  t_ff_split=$(median ff_split)
  t_ff_merge=$(median ff_merge)
fi
if command -v sox >/dev/null; then
  sox_split() { for c in 1 2 3 4 5 6 7 8; do sox "$poly" "$work/ref/sox_$c.wav" remix "$c"; done; }
  sox_merge() { sox -M "$work"/out/take/take_?.wav "$work/ref/sox_merged.wav"; }
  t_sox_split=$(median sox_split)
  t_sox_merge=$(median sox_merge)
fi

ratio() { [ "$2" = - ] && echo - || awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b / a }'; }
echo "input: $size bytes, 8 ch, 24 bit, 48 kHz, $seconds s; medians of $runs runs"
echo
echo "| job | trackmason s | cat s | ffmpeg s | sox s | cat/tm | ffmpeg/tm | sox/tm | peak RSS KiB |"
echo "|---|---|---|---|---|---|---|---|---|"
echo "| split | $t_split | $t_cat_split | $t_ff_split | $t_sox_split | $(ratio "$t_split" "$t_cat_split") | $(ratio "$t_split" "$t_ff_split") | $(ratio "$t_split" "$t_sox_split") | $m_split |"
echo "| merge | $t_merge | $t_cat_merge | $t_ff_merge | $t_sox_merge | $(ratio "$t_merge" "$t_cat_merge") | $(ratio "$t_merge" "$t_ff_merge") | $(ratio "$t_merge" "$t_sox_merge") | $m_merge |"

# What --sync adds: each output flushed to the device before its rename, and its folder after.
tm_split_sync() { rm -rf "$work/out/take"; "$cli" split --quiet --overwrite --sync --out "$work/out" "$poly"; }
tm_merge_sync() { rm -f "$work/ref/take.wav"; "$cli" merge --quiet --overwrite --sync --out "$work/ref" "$work/out/take" take; }
if "$cli" --help | grep -q -- --sync; then
  t_split_sync=$(median tm_split_sync)
  t_merge_sync=$(median tm_merge_sync)
  echo
  echo "| job | trackmason s | with --sync s | --sync/plain |"
  echo "|---|---|---|---|"
  echo "| split | $t_split | $t_split_sync | $(ratio "$t_split" "$t_split_sync") |"
  echo "| merge | $t_merge | $t_merge_sync | $(ratio "$t_merge" "$t_merge_sync") |"
fi
