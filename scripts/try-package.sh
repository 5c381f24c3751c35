#!/usr/bin/env bash
# Tries the Debian package as a user gets it: makes a minimal Debian 12 root
# with debootstrap, installs the package there with apt-get (which brings the
# libraries it depends on) and runs 'telm-workbook demo' in an empty folder,
# then checks that the description and the workbook were written. The
# package is the one scripts/package.sh made, or the .deb given. Needs root
# and the Debian mirror; KEEP=1 leaves the root for a look afterwards.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

package=${1:-$(ls -t "$here"/build-package/telm-workbook_*.deb 2>/dev/null | head -n 1 || true)}
if [ -z "$package" ] || [ ! -f "$package" ]; then
  echo "try-package: no package${1:+ at $1}; make one with scripts/package.sh" >&2
  exit 1
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "try-package: needs root (debootstrap and chroot)" >&2
  exit 1
fi
command -v debootstrap >/dev/null || "$here/scripts/install-deps.sh" --packaging

root=$(mktemp -d "${TMPDIR:-/var/tmp}/telm-try-package.XXXXXX")
chmod 755 "$root"  # apt's own user reads the root's files
log="$root.log"
unmount_all() {
  for point in dev/pts dev sys proc; do
    if mountpoint -q "$root/$point"; then umount -l "$root/$point"; fi
  done
}
cleanup() {
  unmount_all
  if [ "${KEEP:-0}" = 1 ]; then
    echo "try-package: the root is kept at $root"
  elif grep -q " $root/" /proc/mounts; then
    echo "try-package: $root still has mounts; not removed" >&2  # never delete the machine's /dev
  else
    rm -rf "$root" "$log"
  fi
}
trap cleanup EXIT

# Runs a step with its output in the log, shown when the step fails.
step() {
  local what=$1
  shift
  echo "try-package: $what ..."
  if ! "$@" >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "try-package: $what failed (log: $log)" >&2
    exit 1
  fi
}

# The machine's own mirror, when it names one.
mirror=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
step "making a minimal Debian 12 root in $root" \
  debootstrap --variant=minbase bookworm "$root" $mirror
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  cp /etc/apt/sources.list.d/debian.sources "$root/etc/apt/sources.list.d/"
  rm -f "$root/etc/apt/sources.list"
fi
for point in proc sys dev dev/pts; do
  mount --bind "/$point" "$root/$point"
done
cp "$package" "$root/tmp/"

inside() {
  chroot "$root" env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive bash -euo pipefail -c "$1"
}
step "installing $(basename "$package") with apt-get" \
  inside "apt-get update && apt-get install -y --no-install-recommends ./tmp/$(basename "$package")"

echo "try-package: running telm-workbook demo in an empty folder ..."
inside 'missing() { echo "try-package: $1" >&2; exit 1; }
  mkdir /root/try && cd /root/try
  telm-workbook demo
  [ -s telm-demo/gas-plant-description.xml ] || missing "no workbook description was written"
  [ "$(head -c 2 telm-demo/gas-plant.xlsx 2>/dev/null)" = PK ] || missing "no workbook was written"
  [ -f /usr/share/man/man1/telm-workbook.1 ] || missing "the man page is not installed"
  [ -f /usr/share/bash-completion/completions/telm-workbook ] ||
    missing "the bash completion script is not installed"
  echo "try-package: the installed package wrote $(ls telm-demo | tr "\n" " ")"'
echo "try-package: ok"
