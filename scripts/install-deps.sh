#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the app need.
# This is the only place packages are named; it is safe to run again.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # PDF foundation and the independent tools that check what we write
  libmupdf-dev libmujs-dev libgumbo-dev libjbig2dec0-dev libopenjp2-7-dev libjpeg-dev
  zlib1g-dev libfreetype-dev libharfbuzz-dev liblcms2-dev libtinyxml2-dev libfontconfig-dev
  # fuzzing the engine (libFuzzer with clang; not part of the default build)
  clang libclang-rt-14-dev
  mupdf-tools qpdf poppler-utils unrtf
  # the peer the optimiser's image settings are timed against (bench/optimize)
  ghostscript
  # a font the page tests embed in their fixtures
  fonts-dejavu-core
  # a TrueType face with Chinese and Japanese, for form fields typed in those scripts
  fonts-droid-fallback
  # Qt 6 platform layer
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # movie and sound annotations: Qt Multimedia and the GStreamer elements it plays files with
  qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # document passwords: the keychain over the Secret Service, and a private keyring for tests
  qtkeychain-qt6-dev libsecret-1-0 gnome-keyring dbus
  # looking at the app as a user does
  xvfb xauth imagemagick
  # the launch test drives the app with real mouse and key input and tells its windows apart
  xdotool x11-utils
  # the theme's font families (free replacement for fonts not free to ship)
  fonts-inter
)

if [ "$(id -u)" -ne 0 ]; then
  sudo=sudo
else
  sudo=
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ "${#missing[@]}" -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
