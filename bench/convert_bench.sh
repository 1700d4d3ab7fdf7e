#!/usr/bin/env bash
# Times trackmason-cli split and merge on an 8-channel 24-bit 48 kHz five-minute recording
# (CHANNELS and SECONDS_OF_AUDIO give other takes) against cat moving the same bytes, ffmpeg and
# sox where installed. Medians of RUNS runs,
# warm page cache; every run writes new files (what the run before wrote is deleted before the
# clock starts). Usage: bench/convert_bench.sh [BUILD_DIR] [WORK_DIR]
set -euo pipefail

build=${1:-build}
work=${2:-/tmp/trackmason-bench}
runs=${RUNS:-5}
seconds=${SECONDS_OF_AUDIO:-300}
channels=${CHANNELS:-8}
cli="$build/cli/trackmason-cli"
gen="$build/bench/make_poly_file"
[ -x "$cli" ] && [ -x "$gen" ] || { echo "build first: $cli and $gen" >&2; exit 2; }

rm -rf "$work"
mkdir -p "$work/out" "$work/ref"
poly="$work/take.wav"
"$gen" "$poly" "$channels" 24 48000 "$seconds"
numbers=$(seq "$channels")
size=$(stat -c %s "$poly")

# median SECONDS of running "$@" $runs times. PREPARE (a command) runs untimed before each run,
# so that no run pays for deleting what the run before it wrote.
median() {
  local prepare=$1 times=() t0 t1
  shift
  for _ in $(seq "$runs"); do
    $prepare
    t0=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s.%N)
    times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

# "PEAK_RSS PEAK_PRIVATE" in KiB for one run of "$@". The resident set counts the pages of the
# page cache that a memory map shows; the private memory (RssAnon, sampled while the process
# runs) is the process's own.
peak_kib() {
  local pid anon=0 a
  "$@" >/dev/null 2>&1 &
  pid=$!
  while a=$(awk '/^RssAnon:/ { print $2 }' "/proc/$pid/status" 2>/dev/null) && [ -n "$a" ]; do
    [ "$a" -gt "$anon" ] && anon=$a
    sleep 0.002
  done
  wait "$pid" || true
  echo "$(/usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1) $anon"
}

cat "$poly" >/dev/null  # warm the cache

"$cli" split --quiet --out "$work/out" "$poly"
set="$work/out/take"  # the mono set that the merges read
mkdir -p "$work/split"
clear_split() { rm -rf "$work/split/take" "$work/ref/copy_"*; }
clear_merge() { rm -f "$work/ref/take.wav" "$work/ref/cat_merged.wav"; }
tm_split() { "$cli" split --quiet --out "$work/split" "$poly"; }
tm_merge() { "$cli" merge --quiet --out "$work/ref" "$set" take; }
# The split's floor: cat reads the source once per channel and writes the mono files' bytes into
# new files. The merge's: cat writes the mono set's bytes into one new file.
cat_split() {
  for _ in $numbers; do cat "$poly" >/dev/null; done
  for n in $numbers; do cat "$set/take_$n.wav" >"$work/ref/copy_$n.wav"; done
}
monos=()
for n in $numbers; do monos+=("$set/take_$n.wav"); done
cat_merge() { cat "${monos[@]}" >"$work/ref/cat_merged.wav"; }

t_split=$(median clear_split tm_split)
t_merge=$(median clear_merge tm_merge)
t_cat_split=$(median clear_split cat_split)
t_cat_merge=$(median clear_merge cat_merge)
clear_split
read -r m_split p_split < <(peak_kib "$cli" split --quiet --overwrite --out "$work/split" "$poly")
clear_merge
read -r m_merge p_merge < <(peak_kib "$cli" merge --quiet --overwrite --out "$work/ref" "$set" take)

t_ff_split=- t_ff_merge=- t_sox_split=- t_sox_merge=-
if command -v ffmpeg >/dev/null; then
  graph="[0:a]asplit=$channels"; maps=()
  for c in $(seq 0 $((channels - 1))); do graph+="[s$c]"; done
  for c in $(seq 0 $((channels - 1))); do graph+=";[s$c]pan=mono|c0=c$c[a$c]"; maps+=(-map "[a$c]" -c:a pcm_s24le "$work/ref/ff_$((c + 1)).wav"); done
  ff_split() { ffmpeg -nostdin -loglevel error -y -i "$poly" -filter_complex "$graph" "${maps[@]}"; }
  inputs=(); mgraph=""
  for c in $numbers; do inputs+=(-i "$set/take_$c.wav"); mgraph+="[$((c - 1)):a]"; done
  mgraph+="amerge=inputs=$channels"
  ff_merge() { ffmpeg -nostdin -loglevel error -y "${inputs[@]}" -filter_complex "$mgraph" -c:a pcm_s24le "$work/ref/ff_merged.wav"; }
  clear_ff() { rm -f "$work/ref/ff_"*.wav; }
  t_ff_split=$(median clear_ff ff_split)
  t_ff_merge=$(median clear_ff ff_merge)
fi
if command -v sox >/dev/null; then
  sox_split() { for c in $numbers; do sox "$poly" "$work/ref/sox_$c.wav" remix "$c"; done; }
  sox_merge() { sox -M "${monos[@]}" "$work/ref/sox_merged.wav"; }
  clear_sox() { rm -f "$work/ref/sox_"*.wav; }
  t_sox_split=$(median clear_sox sox_split)
  t_sox_merge=$(median clear_sox sox_merge)
fi

ratio() { [ "$1" = - ] || [ "$2" = - ] && echo - || awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "input: $size bytes, $channels ch, 24 bit, 48 kHz, $seconds s; medians of $runs runs"
echo
echo "| job | trackmason s | cat s | ffmpeg s | sox s | trackmason ÷ cat | ffmpeg ÷ trackmason | sox ÷ trackmason | peak RSS KiB | peak private KiB |"
echo "|---|---|---|---|---|---|---|---|---|---|"
echo "| split | $t_split | $t_cat_split | $t_ff_split | $t_sox_split | $(ratio "$t_split" "$t_cat_split") | $(ratio "$t_ff_split" "$t_split") | $(ratio "$t_sox_split" "$t_split") | $m_split | $p_split |"
echo "| merge | $t_merge | $t_cat_merge | $t_ff_merge | $t_sox_merge | $(ratio "$t_merge" "$t_cat_merge") | $(ratio "$t_ff_merge" "$t_merge") | $(ratio "$t_sox_merge" "$t_merge") | $m_merge | $p_merge |"

# What --sync adds: each output flushed to the device before its rename, and its folder after.
tm_split_sync() { "$cli" split --quiet --sync --out "$work/split" "$poly"; }
tm_merge_sync() { "$cli" merge --quiet --sync --out "$work/ref" "$set" take; }
if "$cli" --help | grep -q -- --sync; then
  t_split_sync=$(median clear_split tm_split_sync)
  t_merge_sync=$(median clear_merge tm_merge_sync)
  echo
  echo "| job | trackmason s | with --sync s | --sync ÷ plain |"
  echo "|---|---|---|---|"
  echo "| split | $t_split | $t_split_sync | $(ratio "$t_split_sync" "$t_split") |"
  echo "| merge | $t_merge | $t_merge_sync | $(ratio "$t_merge_sync" "$t_merge") |"
fi
