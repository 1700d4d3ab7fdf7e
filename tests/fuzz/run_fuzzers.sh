#!/bin/sh
# run_fuzzers.sh BUILD_DIR SECONDS: runs each fuzz target of a clang -DTM_FUZZ=ON build for SECONDS
# from freshly written seeds, all of them at once, and fails on any crash, leak, hang, sanitizer
# report or broken promise. Builds nothing. Real recordings seed the corpora when
# TM_REAL_FIXTURES (default: ../shared/fixtures/real beside the checkout) is a folder.
set -u

if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD_DIR SECONDS" >&2
    exit 2
fi
build=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
real=${TM_REAL_FIXTURES:-$here/../../../shared/fixtures/real}
fuzz=$build/tests/fuzz
targets="wave split merge ixml info"

for target in $targets; do
    if [ ! -x "$fuzz/${target}_fuzzer" ]; then
        echo "$fuzz/${target}_fuzzer is missing: configure with clang, -DTM_SANITIZE=ON -DTM_FUZZ=ON and build it" >&2
        exit 2
    fi
done
if [ ! -x "$fuzz/fuzz_seeds" ]; then
    echo "$fuzz/fuzz_seeds is missing" >&2
    exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/trackmason-fuzzrun-XXXXXX") || exit 2
trap 'rm -rf "$work"' EXIT INT TERM
"$fuzz/fuzz_seeds" "$work/corpus" "$real" || exit 1

# Each worker takes its own scratch folder under $work, so nothing is left in /tmp after a crash.
for target in $targets; do
    mkdir -p "$work/artifacts/$target"
    TMPDIR=$work ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$fuzz/${target}_fuzzer" -max_len=65536 -timeout=10 -rss_limit_mb=2048 -max_total_time="$seconds" \
        -print_final_stats=1 -artifact_prefix="$work/artifacts/$target/" "$work/corpus/$target" \
        >"$work/$target.log" 2>&1 &
    eval "pid_$target=$!"
done

status=0
for target in $targets; do
    eval "wait \$pid_$target"
    rc=$?
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$target.log" | grep -o '[0-9]*$')
    coverage=$(grep -E '^#[0-9]+' "$work/$target.log" | grep -o 'cov: [0-9]* ft: [0-9]*' | tail -n 1)
    if [ $rc -eq 0 ] && ! grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|broken promise' "$work/$target.log"; then
        echo "${target}_fuzzer: ok, ${runs:-?} runs, ${coverage:-no coverage line}"
    else
        echo "${target}_fuzzer: FAILED (exit $rc)"
        tail -n 60 "$work/$target.log"
        for artifact in "$work/artifacts/$target"/*; do
            [ -e "$artifact" ] || continue
            kept=$build/fuzz-artifacts
            mkdir -p "$kept"
            cp "$artifact" "$kept/${target}-$(basename "$artifact")"
            echo "input kept as $kept/${target}-$(basename "$artifact")"
        done
        status=1
    fi
done
exit $status
