#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, skipping
# those already present. Safe to run again; needs root (or sudo) only when
# something is missing.
set -euo pipefail

packages=(
  build-essential
  cmake
  pkg-config
  libxml2-dev
  libxlsxwriter-dev
  # libxlsxwriter's pkg-config file links -lz, which its -dev package does not pull in.
  zlib1g-dev
  nlohmann-json3-dev
  libcli11-dev
  libgtest-dev
  libgmock-dev
  python3
  python3-openpyxl
  # The tests check written workbooks against the OOXML schemas with these.
  unzip
  libxml2-utils
)

# Fuzzing needs clang and its libFuzzer runtime as well.
if [ "${1:-}" = "--fuzzing" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all build and test packages are present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
