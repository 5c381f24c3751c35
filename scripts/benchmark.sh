#!/usr/bin/env bash
# Installs what is missing, builds the project optimised (build-release/) and
# runs the benchmark; arguments go to telm-benchmark (--targets for the
# targets' verdicts alone, --with-3m, --cells N, --runs K, --no-anchors, or
# --growth; see telm-benchmark --help). The tables show the floor, bare
# libxlsxwriter writing the same cells, and say what it leaves out.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

"$here/scripts/install-deps.sh"

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$here" -B "$here/build-release" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$here/build-release" -j "$jobs" --target telm-benchmark

exec "$here/build-release/bin/telm-benchmark" "$@"
