#!/usr/bin/env bash
# Installs what is needed, builds, starts a Firebird server on 127.0.0.1 for the server suites and
# runs every test suite through CTest. Arguments go to ctest (-L sale: only the suites labelled
# sale). A build folder keeps its CMake settings: CI configures it with warnings as errors first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
# Every source and header keeps the one format (.clang-format).
scripts/format.sh --check
state=$(mktemp -d /tmp/zentoro-fb.XXXXXX)
chmod 755 "$state"
trap 'scripts/firebird-server.sh stop "$state"; rm -rf "$state"' EXIT
scripts/firebird-server.sh start "$state"
set -a
# shellcheck disable=SC1091
. "$state/server.env"
set +a
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
