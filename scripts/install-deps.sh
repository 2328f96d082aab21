#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when missing.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkgconf
    qt6-base-dev
    ffmpeg libavformat-dev libavcodec-dev libavutil-dev
    fonts-dejavu-core
    xvfb xauth libxcb1-dev
    python3 x11-utils libx11-6 libxtst6
    dbus-daemon
    dpkg-dev file desktop-file-utils appstream
    parallel
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
