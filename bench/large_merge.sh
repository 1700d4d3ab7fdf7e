#!/usr/bin/env bash
# Merges eight 24-bit 48 kHz mono files of 64 minutes into one poly file past 4 GiB (RF64),
# times it with its peak memory, and has ffprobe and sox read the result.
# Usage: bench/large_merge.sh [BUILD_DIR] [WORK_DIR]   (needs about 9 GB free in WORK_DIR)
set -euo pipefail

build=${1:-build}
work=${2:-/tmp/trackmason-large-merge}
seconds=${SECONDS_OF_AUDIO:-3840}
cli="$build/cli/trackmason-cli"
gen="$build/bench/make_poly_file"
[ -x "$cli" ] && [ -x "$gen" ] || { echo "build first: $cli and $gen" >&2; exit 2; }

# The readers of the result; installed here only, never for the tests.
missing=()
command -v ffprobe >/dev/null || missing+=(ffmpeg)
command -v sox >/dev/null || missing+=(sox)
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

rm -rf "$work"
mkdir -p "$work/set" "$work/out"
trap 'rm -rf "$work"' EXIT
"$gen" "$work/set/take_1.wav" 1 24 48000 "$seconds"
for n in 2 3 4 5 6 7 8; do cp "$work/set/take_1.wav" "$work/set/take_$n.wav"; done

/usr/bin/time -v "$cli" merge --quiet --overwrite --out "$work/out" "$work/set" take 2>"$work/time.txt"
merged="$work/out/take.wav"
size=$(stat -c %s "$merged")
elapsed=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$work/time.txt")
peak=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
echo "merged: $size bytes, header $(head -c 4 "$merged"), elapsed $elapsed, peak ${peak} KiB"

frames=$(( (size - 32768) / 24 ))
echo "ffprobe:"
ffprobe -v error -show_entries stream=codec_name,channels,sample_rate,bits_per_sample,duration_ts \
  -of default=noprint_wrappers=1 "$merged"
echo "sox:"
sox --i "$merged"
echo "expected about $frames frames (8 channels, 24 bits)"
