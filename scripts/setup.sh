#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Vexo Graph need.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config clang-format clang libclang-rt-14-dev
  # platform libraries
  qt6-base-dev libqt6opengl6-dev qt6-qpa-plugins libxkbcommon-dev libxkbcommon-x11-dev
  # press-only key repeats (the keyboard extension of X)
  libxcb-xkb-dev
  qt6-translations-l10n
  # the SVG image reader: the about panel shows the installed application icon
  libqt6svg6
  libgl-dev libegl-dev zlib1g-dev libfreetype-dev libfontconfig-dev libharfbuzz-dev
  # the Vulkan engine: headers, the shader compiler, and lavapipe for machines without a GPU
  libvulkan-dev glslc mesa-vulkan-drivers
  # tests and benchmarks
  libgtest-dev googletest libbenchmark-dev xvfb xauth xdotool openbox x11-xserver-utils x11-utils python3 locales-all
  # tools nobody here wrote, used by the tests to judge our output
  ghostscript poppler-utils qpdf librsvg2-bin libxml2-utils
  # fonts for the interface languages and the exports
  fonts-dejavu-core fonts-noto-core fonts-noto-cjk fonts-urw-base35
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "setup: missing packages: ${missing[*]}" >&2
  echo "setup: run this command, then start again:" >&2
  echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
