#!/bin/sh
# Installs everything the client, its tests and its benchmarks need on Debian 12.
set -eu
export DEBIAN_FRONTEND=noninteractive
SUDO=
[ "$(id -u)" -eq 0 ] || SUDO=sudo
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev \
  libgtk-3-dev libwebkit2gtk-4.1-dev nlohmann-json3-dev libbrotli-dev libayatana-appindicator3-dev \
  libgtest-dev googletest \
  python3 openssl ca-certificates xdg-utils libgtk-3-bin \
  xvfb xauth openbox xdotool xclip wmctrl x11-utils imagemagick dbus dbus-x11 procps \
  at-spi2-core python3-gi gir1.2-atspi-2.0 gir1.2-gtk-3.0 pulseaudio gstreamer1.0-pulseaudio \
  librsvg2-bin file lintian desktop-file-utils appstream weston \
  >/dev/null
