#!/usr/bin/env bash
# Builds Trackmason (installing what is missing) and starts the application; without a display,
# the command-line tool's help.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target trackmason trackmason-cli
if [ -x build/shell/trackmason ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec build/shell/trackmason "$@"
fi
echo "No display: the application needs one (or run it under xvfb-run). The command-line tool:" >&2
exec build/cli/trackmason-cli --help
