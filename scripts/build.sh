#!/usr/bin/env bash
# Configures and builds everything into build/ (incremental; ccache when present). Arguments are
# CMake settings (-DZO_WERROR=ON), applied to a build folder made before as well.
# ZENTORO_BUILD_TARGETS (names separated by blanks) builds only those targets and what they need.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ZENTORO_BUILD_DIR:-build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
elif [ $# -gt 0 ]; then
  cmake -S . -B "$build" "$@" >/dev/null
fi
targets=()
for t in ${ZENTORO_BUILD_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" --parallel "${ZENTORO_BUILD_JOBS:-$(nproc)}" "${targets[@]}"
