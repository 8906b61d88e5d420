#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building, running and testing Tavrix needs on Debian 12, then configures and builds.
# Usage: scripts/setup.sh [preset]   (preset: default or asan; default is "default")
set -euo pipefail

preset=${1:-default}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libxcb1-dev
  libsndfile1-dev libasound2-dev libasound2-plugins alsa-utils pulseaudio pulseaudio-utils
  libjpeg-dev
  libgtest-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool trayer openbox imagemagick hyperfine
  fonts-liberation fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cd "$here"
cmake --preset "$preset"
cmake --build --preset "$preset"
