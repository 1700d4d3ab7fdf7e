#!/usr/bin/env bash
# Builds Trackmason three ways (plain, without the application and Qt, and with AddressSanitizer and
# UBSan) and runs every test in each, then runs each fuzz target for a minute under clang's sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen QT_FONT_DPI=96

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTM_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300

# Every parameterised case is named by its suite's name generator, never by its index.
if ctest --test-dir build -N | grep -E '/[0-9]+$'; then
  echo "parameterised cases above have no names of their own" >&2
  exit 1
fi

# The window-free parts and their tests, with Qt out of reach as on a machine without it; the
# files past 4 GiB were written once above.
cmake -S . -B build-noui -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTM_WERROR=ON -DTM_BUILD_UI=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON
cmake --build build-noui -j "$jobs"
ctest --test-dir build-noui --output-on-failure -j "$jobs" --timeout 300 -LE large

# The command-line tool links no Qt, in either build.
for cli in build/cli/trackmason-cli build-noui/cli/trackmason-cli; do
  if ldd "$cli" | grep -i qt; then
    echo "$cli links Qt" >&2
    exit 1
  fi
done

# The dialog framework takes the application's resources from the application: nothing in it
# names the application's resource folder.
if grep -rnE '(^|[^A-Za-z0-9_])res/' platform/ui; then
  echo "platform/ui uses the application's resources (res/) above" >&2
  exit 1
fi

# The manual pages render without a single warning from groff.
if command -v groff >/dev/null; then
  for page in man/*.1; do
    warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
    if [ -n "$warnings" ]; then
      echo "$page: $warnings" >&2
      exit 1
    fi
  done
fi

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTM_SANITIZE=ON -DTM_BUILD_BENCH=OFF -DTM_WERROR=ON
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600 -LE large

# Short fuzz runs: each target a minute over the seeds; any crash, leak, hang or report fails.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTM_SANITIZE=ON -DTM_FUZZ=ON -DTM_BUILD_BENCH=OFF -DTM_WERROR=ON
cmake --build build-fuzz -j "$jobs" --target wave_fuzzer split_fuzzer merge_fuzzer ixml_fuzzer info_fuzzer fuzz_seeds
ctest --test-dir build-fuzz -R '^fuzz_smoke$' --output-on-failure
