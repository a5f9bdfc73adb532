#!/usr/bin/env bash
# Installs what building and testing need, from Debian's packages, makes
# Debian's source packages reachable and cross-builds the JPEG library from
# one into the build tree; does nothing when everything is already there.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

packages=(cmake ninja-build g++-mingw-w64-i686-posix mingw-w64-tools wine wine32:i386 wine64
          g++ libx11-dev xvfb xauth xdotool x11-utils imagemagick googletest fonts-liberation
          dpkg-dev libz-mingw-w64-dev python3)
source_list=/etc/apt/sources.list.d/vrs-debian-src.sources

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

install_packages() {
    [ ${#missing[@]} -eq 0 ] && [ -f "$source_list" ] && return 0
    local SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO=sudo
    if [ ! -f "$source_list" ]; then
        local suite
        suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
        printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
            "$suite" | $SUDO tee "$source_list" >/dev/null
    fi
    echo "setup: installing ${missing[*]:-nothing new}"
    $SUDO dpkg --add-architecture i386
    $SUDO apt-get update -q
    [ ${#missing[@]} -eq 0 ] || DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${missing[@]}"
}

install_packages
bash "$here/jpeg.sh"
