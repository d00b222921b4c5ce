#!/usr/bin/env bash
# Installs the Debian packages the desk needs to build, run and test, and to
# build and check its own package (dpkg-dev and file find the libraries the
# programs link; desktop-file-utils checks the desktop entry), and the database
# server with its Qt driver, which the tests run a throw-away cluster of, and
# the server's client library, asked which connection parameters it takes. Qt
# Charts' CMake files need Qt OpenGL's, which qt6-charts-dev does not pull in.
set -euo pipefail
packages=(cmake g++ make pkg-config clang-format qt6-base-dev qt6-serialport-dev qt6-charts-dev
          libqt6opengl6-dev libqt6sql6-sqlite qt6-translations-l10n libsodium-dev libx11-dev
          libxcb1-dev fonts-noto-cjk xvfb xauth xdotool dpkg-dev file desktop-file-utils postgresql
          libqt6sql6-psql libpq-dev)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
