#!/usr/bin/env bash
# Installs what building and testing need: the MinGW-w64 cross compilers, Wine,
# an X server for headless runs and the tools that drive and photograph it (xrandr lays
# out the monitors of the two-monitor scenario), one font with the CJK characters that
# the system's own fonts lack (menus with such names), and clang with its runtime
# libraries (libFuzzer, sanitizers) for the fuzz targets.
# Quick and quiet when everything is already there.
set -euo pipefail

need=()
have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

for pkg in g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
           g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix \
           binutils-mingw-w64-x86-64 binutils-mingw-w64-i686 \
           wine wine64 xvfb xdotool x11-utils x11-xserver-utils imagemagick python3 cmake ninja-build \
           fonts-wqy-microhei clang libclang-rt-dev; do
  have_pkg "$pkg" || need+=("$pkg")
done
# A file from the real imagemagick, not a stand-in that some images put on the path.
[ -x /usr/bin/convert ] || need+=(imagemagick)

if [ ${#need[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing packages (${need[*]}); run as root" >&2
  exit 1
fi

echo "install-deps: installing ${need[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq >/dev/null
apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
