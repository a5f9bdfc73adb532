#!/usr/bin/env bash
# Installs what building and testing need, from Debian's packages, and makes
# Debian's source packages reachable (the JPEG library is built from one);
# does nothing when everything is already there.
set -euo pipefail

packages=(cmake ninja-build g++-mingw-w64-i686-posix mingw-w64-tools wine wine32:i386 wine64
          g++ libx11-dev xvfb xauth xdotool x11-utils imagemagick googletest fonts-liberation
          dpkg-dev libz-mingw-w64-dev python3)
source_list=/etc/apt/sources.list.d/vrs-debian-src.sources

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && [ -f "$source_list" ] && exit 0

SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
if [ ! -f "$source_list" ]; then
    suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$suite" | $SUDO tee "$source_list" >/dev/null
fi
echo "setup: installing ${missing[*]:-nothing new}"
$SUDO dpkg --add-architecture i386
$SUDO apt-get update -q
[ ${#missing[@]} -eq 0 ] || DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${missing[@]}"
