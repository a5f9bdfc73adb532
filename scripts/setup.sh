#!/usr/bin/env bash
# Installs what building and testing need, from Debian's packages; does
# nothing when everything is already there.
set -euo pipefail

packages=(cmake ninja-build g++-mingw-w64-i686-posix mingw-w64-tools wine wine32:i386 wine64
          g++ libx11-dev xvfb xauth xdotool x11-utils imagemagick googletest fonts-liberation)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO dpkg --add-architecture i386
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${missing[@]}"
