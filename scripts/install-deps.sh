#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, skipping
# those already present. Safe to run again; needs root (or sudo) only when
# something is missing. --fuzzing adds what scripts/fuzz.sh needs, --packaging
# what scripts/package.sh and scripts/try-package.sh need.
set -euo pipefail

packages=(
  build-essential
  cmake
  pkg-config
  libxml2-dev
  libxlsxwriter-dev
  # libxlsxwriter's pkg-config file links -lz, which its -dev package does not pull in.
  zlib1g-dev
  # The front end checks the package it wrote, and apply reads workbooks back.
  libzip-dev
  # The front end deflates each small part whole with it: faster than zlib, and smaller.
  libdeflate-dev
  nlohmann-json3-dev
  libcli11-dev
  libgtest-dev
  libgmock-dev
  python3
  python3-openpyxl
  # The benchmark times XlsxWriter, next to openpyxl, as what a user would write instead.
  python3-xlsxwriter
  # The tests check written workbooks against the OOXML schemas, and templates against
  # docs/template.xsd, with these.
  unzip
  libxml2-utils
  # The build makes the man page from the program's --help.
  help2man
  # The tests re-save workbooks with headless LibreOffice, as an engineer's edits would.
  libreoffice-calc-nogui
  # The tests drive Calc through its own API, as an engineer edits a workbook (inserted rows,
  # a sort, typing, Save As in other formats): Debian's UNO bridge for the system python3,
  # the interpreter that has openpyxl.
  python3-uno
  # The tests print workbooks to PDF with LibreOffice and read the pages with pdfinfo and
  # pdftotext; pdftoppm: the pictures of workbooks in docs/images/ are LibreOffice's PDF of
  # them, as PNG.
  poppler-utils
  # The tests open the preview page in headless Chromium, as a template author would.
  chromium
)

for option in "$@"; do
  case $option in
    # Fuzzing needs clang and its libFuzzer runtime as well.
    --fuzzing) packages+=(clang libclang-rt-14-dev) ;;
    # The Debian package: CPack's DEB generator reads each file's type with file(1) and
    # the libraries it needs with dpkg-shlibdeps; scripts/try-package.sh makes a second
    # Debian root with debootstrap to install it in.
    --packaging) packages+=(dpkg-dev file debootstrap) ;;
    *)
      echo "install-deps: unknown option $option (there are --fuzzing and --packaging)" >&2
      exit 2
      ;;
  esac
done

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: every package needed is present"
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
