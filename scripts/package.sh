#!/usr/bin/env bash
# Installs what is missing, builds the project optimised for /usr
# (build-package/) and makes the Debian package telm-workbook with CPack;
# prints the package's path. scripts/try-package.sh installs it in a Debian
# root of its own.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

"$here/scripts/install-deps.sh" --packaging

build="$here/build-package"
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" -j "$jobs"

rm -f "$build"/telm-workbook_*.deb
if ! (cd "$build" && cpack -G DEB) >"$build/cpack.log" 2>&1; then
  cat "$build/cpack.log" >&2
  echo "package: cpack failed (log: $build/cpack.log)" >&2
  exit 1
fi
package=$(ls "$build"/telm-workbook_*.deb)
echo "package: $package"
dpkg-deb --field "$package" Package Version Architecture Depends
