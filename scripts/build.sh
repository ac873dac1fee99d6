#!/usr/bin/env bash
# Configures and builds everything into build/ (incremental; ccache when present).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ZENTORO_BUILD_DIR:-build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
cmake --build "$build" --parallel "$(nproc)"
