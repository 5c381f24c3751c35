#!/usr/bin/env bash
# Installs what is missing, builds the project twice (normally, and with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test in
# both builds. Build folders: build/ and build-sanitize/.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -DTELM_WERROR=ON
cmake --build build -j "$jobs"

cmake -S . -B build-sanitize -DTELM_WERROR=ON -DTELM_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
cmake --build build-sanitize -j "$jobs"

echo "== tests, sanitizer build =="
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
echo "== tests =="
ctest --test-dir build --output-on-failure -j "$jobs"
