#!/usr/bin/env bash
# Builds Trackmason and starts the application (the command-line tool's help until a display is there).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
if [ -x build/shell/trackmason ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec build/shell/trackmason "$@"
fi
exec build/cli/trackmason-cli --help
