#!/usr/bin/env bash
# Installs what is needed, builds everything (the suites and benches too), starts a Firebird
# server of its own for the server suites (a free port of 127.0.0.1, its own password and folder;
# a server already running on this machine is left alone) and runs every test suite through
# CTest. Arguments go to ctest (-L sale: only the suites labelled sale). A build folder keeps its
# CMake settings: CI configures it with warnings as errors first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
ZENTORO_BUILD_TARGETS= scripts/build.sh
# Every source and header keeps the one format (.clang-format).
scripts/format.sh --check
state=$(mktemp -d /tmp/zentoro-fb.XXXXXX)
chmod 755 "$state"
# Stops only the server it started.
trap 'scripts/firebird-server.sh stop "$state"; rm -rf "$state"' EXIT
scripts/firebird-server.sh start "$state"
set -a
# shellcheck disable=SC1091
. "$state/server.env"
set +a
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
