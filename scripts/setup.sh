#!/bin/sh
# Installs what building and testing Skyrell needs on Debian 12, when it is missing.
# Sourced by run.sh and test.sh; safe to run again.
set -e

SKYRELL_PACKAGES="build-essential cmake pkg-config
  qt6-base-dev qt6-webengine-dev qt6-multimedia-dev qt6-qpa-plugins libgl-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libcurl4-openssl-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils trayer dbus-x11 openbox xdotool
  desktop-file-utils faketime imagemagick
  tango-icon-theme librsvg2-bin
  dbus-daemon at-spi2-core python3-pyatspi"

missing=""
for package in $SKYRELL_PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done

if [ -n "$missing" ]; then
    echo "Installing:$missing"
    if [ "$(id -u)" -ne 0 ]; then
        echo "These Debian packages are missing; run as root or install them:$missing" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    # shellcheck disable=SC2086
    apt-get install -y -q --no-install-recommends $missing
fi
