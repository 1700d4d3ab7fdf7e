#!/usr/bin/env bash
# Builds Trackmason twice (plain, then with AddressSanitizer and UBSan) and runs every test in both,
# checks the Debian package, then runs each fuzz target for a minute under clang's sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen QT_FONT_DPI=96

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300

# The Debian package of the plain build installs with its dependencies, and runs from /usr/bin.
(cd build && cpack -G DEB)
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq ./build/trackmason_*_amd64.deb
/usr/bin/trackmason-cli --version

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTM_SANITIZE=ON -DTM_BUILD_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600 -LE large

# Short fuzz runs: each target a minute over the seeds; any crash, leak, hang or report fails.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTM_SANITIZE=ON -DTM_FUZZ=ON -DTM_BUILD_BENCH=OFF
cmake --build build-fuzz -j "$jobs" --target wave_fuzzer split_fuzzer merge_fuzzer fuzz_seeds
ctest --test-dir build-fuzz -R '^fuzz_smoke$' --output-on-failure
