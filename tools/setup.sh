#!/usr/bin/env bash
# Installs the Debian packages that building and testing Astrelon need, and only the missing ones.
# Runs as root, or through sudo for a normal user. Stops with a clear message where apt is missing.
set -euo pipefail

packages=(
    g++
    clang
    clang-format
    libclang-rt-14-dev
    cmake
    ninja-build
    make
    pkg-config
    zlib1g-dev
    python3
    googletest
    libgtest-dev
    libgmock-dev
    libbenchmark-dev
    qt6-base-dev
    qt6-qpa-plugins
    qt6-wayland
    fonts-dejavu-core
    xvfb
    xauth
    xdotool
    x11-apps
    openbox
    weston
    desktop-file-utils
    shared-mime-info
    dpkg-dev
    lintian
    appstream
    groff-base
    man-db
    parallel
    strace
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = "installed" ] || missing+=("$p")
done

[ ${#missing[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null 2>&1 || ! command -v dpkg-query >/dev/null 2>&1; then
    echo "setup: this system has no apt-get/dpkg-query; install these packages by hand, then run make again:" >&2
    printf '  %s\n' "${missing[@]}" >&2
    exit 1
fi

echo "setup: installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "setup: need root to install: ${missing[*]} (run as root or install sudo)" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
