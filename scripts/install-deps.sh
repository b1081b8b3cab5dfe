#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Idempotent and
# quiet when everything is present already.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config
  clang libclang-rt-dev            # libFuzzer for the fuzz targets (scripts/fuzz.sh)
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev                   # the registry
  libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-dejavu-extra
  libpng-dev                       # screenshots
  libx11-dev                       # the X11 presenter
  libxtst-dev                      # its tests: real pointer and key input (XTest)
  libasound2-dev                   # the simulated card's host output (ALSA)
  sox bc                           # bench/riaa-eq-vs-sox.sh: the reference equaliser and the arithmetic
  xvfb xauth                       # the X11 presenter's test
  locales                          # sources of the run-time locales (make-locales.sh)
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
echo "install-deps: installing ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
$SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi
bash "$(dirname "$0")/make-locales.sh"
