#!/usr/bin/env bash
# Installs what is missing, builds the project and generates a workbook of the
# bundled gas-plant example into the folder given (default: ./telm-demo).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

"$here/scripts/install-deps.sh"

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$here" -B "$here/build" >/dev/null
cmake --build "$here/build" -j "$jobs" --target telm-workbook

exec "$here/build/bin/telm-workbook" demo "${1:-telm-demo}"
