#!/usr/bin/env bash
# Builds everything with the address and undefined-behaviour sanitizers into build-asan/ and runs
# every suite except the server ones (ctest -LE server): a bad read or write, a leak in our code
# or undefined behaviour fails the suite. Leaks inside other projects' libraries are listed in
# cmake/lsan.supp. Arguments go to ctest. Run after scripts/test.sh (which installs what is needed).
# A full build of its own (ccache holds no sanitizer objects at first): ZENTORO_BUILD_JOBS=4
# limits it on a shared machine.
set -euo pipefail
cd "$(dirname "$0")/.."
ZENTORO_BUILD_DIR=build-asan scripts/build.sh -DENABLE_SANITIZERS=ON -DZO_WERROR=ON -DBUILD_BENCHMARKS=OFF
ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" --timeout 900 -LE server "$@"
